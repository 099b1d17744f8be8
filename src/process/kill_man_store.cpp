/*
 * Moves the kill list between memory and the TIniManager document. load walks every header of
 * every section and rebuilds entries through add, then update; save clears the document and writes
 * back only the stored entries. A header is a window title, unless its KillBy value is anything
 * other than "Processo": then it is a program's full file name, split into folder and file. Both
 * end by saving the document under the "To Kill" description.
 */
#include "core/settings_document.h"
#include "core/trace_context.h"
#include "process/kill_man.h"
#include "process/kill_names.h"

namespace {

const QString kUnit = QStringLiteral("uKillMan");
const QString kDesc = QStringLiteral("To Kill");
const QString kKillBy = QStringLiteral("KillBy");
const QString kKillAll = QStringLiteral("KillAll");
const QString kKillAlways = QStringLiteral("KillAlways");
const QString kByTitle = QStringLiteral("Processo");
const QString kByProgram = QStringLiteral("Programa");
const QString kProgramsSection = QStringLiteral("Matar programas");
const QString kTitlesSection = QStringLiteral("Matar processos");
const QString kTrue = QStringLiteral("True");

} // namespace

void TKillMan::load() {
    setTrace(kUnit, QStringLiteral("load"), m_fileName);
    TIniManager &doc = *m_registro;
    for (int s = 0; s < doc.secCount(); ++s) {
        const TIniSection *section = doc.sectionAt(s);
        for (int h = 0; h < section->headerCount(); ++h) {
            const QString header = section->headerAt(h)->nome();
            const QString &secName = section->nome();
            // A header without a KillBy key defaults to "Processo", so it loads as a title entry
            // whichever section holds it; the section name never decides the kind.
            const QString killBy =
                doc.readKey(secName, kKillBy, header, kByTitle, ktString).asString();
            // Missing KillAll or KillAlways keys read as true.
            const bool killAll = doc.readKey(secName, kKillAll, header, kTrue, ktBool).asBool();
            const bool killAlways =
                doc.readKey(secName, kKillAlways, header, kTrue, ktBool).asBool();
            if (killBy != kByTitle) {
                const QString folder = folderPart(header);
                // An empty path would make add build a title entry, so a program header with no
                // folder part is reported and skipped.
                if (folder.isEmpty()) {
                    reportError(QStringLiteral("Programa sem pasta ignorado: ") + header);
                    continue;
                }
                // add makes the entry current even when it already exists, so the flags below land
                // on m_procAtu and update writes that copy back; a repeated header only refreshes
                // the same entry.
                add(kKillNoTitle, folder, fileNamePart(header));
            } else {
                add(header, QString(), QString());
            }
            m_procAtu->setKillAll(killAll);
            m_procAtu->setKillAlways(killAlways);
            m_procAtu->setRegistrar(true);
            update();
        }
    }
    doc.save(kDesc);
}

bool TKillMan::save() {
    setTrace(kUnit, QStringLiteral("save"), m_fileName);
    TIniManager &doc = *m_registro;
    // Clearing first drops entries deleted from the list; entries whose registrar flag is false
    // never reach the file.
    doc.clear();
    for (const auto &entry : m_procs) {
        if (!entry->registrar())
            continue;
        const bool program = entry->killBy() == kbExeName;
        const QString &section = program ? kProgramsSection : kTitlesSection;
        // Programs are keyed by folder + file name, which load splits back with folderPart and
        // fileNamePart.
        const QString header = program ? entry->fullExeName() : entry->process();
        doc.writeKey(section, kKillBy, program ? kByProgram : kByTitle, ktString, header);
        doc.writeKey(section, kKillAll, entry->killAll(), ktBool, header);
        doc.writeKey(section, kKillAlways, entry->killAlays(), ktBool, header);
    }
    return doc.save(kDesc);
}
