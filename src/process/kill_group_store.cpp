/*
 * Reads and writes the work-groups file. Each section is a group, each header inside it is an item
 * (a window title or a program's full path), and the item's flags and link sit under fixed keys;
 * AbledToOpen is stored under kNoneName. load merges the file into memory through groupAdd and
 * itemAdd, and save rebuilds the whole document from the live groups and their registered items.
 */
#include "core/settings_document.h"
#include "core/trace_context.h"
#include "core/util_paths.h"
#include "process/kill_group.h"

#include <exception>

namespace {

const QString kUnit = QStringLiteral("uTKill");
const QString kAbledToOpen = QStringLiteral("AbledToOpen");
const QString kKillBy = QStringLiteral("KillBy");
const QString kKillAll = QStringLiteral("KillAll");
const QString kKillAlways = QStringLiteral("KillAlways");
const QString kLinkType = QStringLiteral("LinkType");
const QString kLink = QStringLiteral("Link");
const QString kByTitle = QStringLiteral("Processo");
const QString kByProgram = QStringLiteral("Programa");

} // namespace

void TKillGroupMan::load() {
    setTrace(kUnit, QStringLiteral("load"), m_registro->fileName());
    TIniManager &doc = *m_registro;
    try {
        for (int s = 0; s < doc.secCount(); ++s) {
            const TIniSection *section = doc.sectionAt(s);
            const QString &secName = section->nome();
            groupAdd(secName);
            TKillGroup &group = *groupAtu();
            for (int h = 0; h < section->headerCount(); ++h) {
                const QString header = section->headerAt(h)->nome();
                // Both readers take the key under the current item's header and fall back to the
                // given default.
                const auto text = [&](const QString &key, const QString &def) {
                    return doc.readKey(secName, key, header, def, ktString).asString();
                };
                const auto flag = [&](const QString &key, const QString &def) {
                    return doc.readKey(secName, key, header, def, ktBool).asBool();
                };
                const bool killAll = flag(kKillAll, QStringLiteral("False"));
                // A missing KillBy reads as a window item, and any value other than kByTitle is
                // treated as a program whose header holds the full path.
                if (text(kKillBy, kByTitle) != kByTitle) {
                    const QString folder = folderPart(header);
                    // Without a folder, itemAdd would take the item as a window search, so the
                    // entry is skipped instead.
                    if (folder.isEmpty()) {
                        reportError(QStringLiteral("Programa sem pasta ignorado: ") + header);
                        continue;
                    }
                    group.itemAdd(kKillNoTitle, folder, fileNamePart(header), killAll);
                } else {
                    group.itemAdd(header, QString(), QString(), killAll);
                }
                // itemAdd leaves the current item on this entry. The flags are set again here
                // because itemAdd keeps killAll on an item that was already registered, and the
                // file's values must win.
                TKillProcess &item = *group.itemAtu();
                item.setRegistrar(true);
                item.setKillAll(killAll);
                item.setKillAlways(flag(kKillAlways, QStringLiteral("True")));
                item.setLinkType(text(kLinkType, kKillNoTitle));
                item.setLink(text(kLink, QString()));
            }
            group.setAbledToOpen(
                doc.readKey(secName, kAbledToOpen, kNoneName, QStringLiteral("False"), ktBool)
                    .asBool());
        }
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

bool TKillGroupMan::save() {
    setTrace(kUnit, QStringLiteral("save"), m_registro->fileName());
    TIniManager &doc = *m_registro;
    // One rendering replaces the file whole: the old file stays until the new one is complete.
    doc.clear();
    for (const auto &group : m_groups) {
        // Removed groups are left out entirely, and registered() leaves out unregistered items.
        if (group->deleted())
            continue;
        const QString &section = group->groupName();
        doc.writeKey(section, kAbledToOpen, group->abledToOpen(), ktBool, kNoneName);
        for (const TKillProcess *item : group->registered()) {
            const bool program = item->killBy() == kbExeName;
            // The header uses the same form that load splits back into folder and file name or
            // reads as a title.
            const QString header = program ? item->fullExeName() : item->process();
            doc.writeKey(section, kKillBy, program ? kByProgram : kByTitle, ktString, header);
            doc.writeKey(section, kKillAll, item->killAll(), ktBool, header);
            doc.writeKey(section, kKillAlways, item->killAlays(), ktBool, header);
            doc.writeKey(section, kLinkType, item->linkType(), ktString, header);
            doc.writeKey(section, kLink, item->link(), ktString, header);
        }
    }
    // The result of this call is what every editing command returns.
    return doc.save(kGroupsDesc);
}
