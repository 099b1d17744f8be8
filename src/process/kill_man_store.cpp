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
    SetTrace(kUnit, QStringLiteral("load"), FFileName);
    TIniManager &doc = *FRegistro;
    for (int s = 0; s < doc.p_SecCount(); ++s) {
        const TIniSection *section = doc.sectionAt(s);
        for (int h = 0; h < section->p_HeaderCount(); ++h) {
            const QString header = section->headerAt(h)->p_Nome();
            const QString &secName = section->p_Nome();
            const QString killBy =
                doc.ReadKey(secName, kKillBy, header, kByTitle, ktString).AsString();
            const bool killAll = doc.ReadKey(secName, kKillAll, header, kTrue, ktBool).AsBool();
            const bool killAlways =
                doc.ReadKey(secName, kKillAlways, header, kTrue, ktBool).AsBool();
            if (killBy != kByTitle) {
                const QString folder = FolderPart(header);
                if (folder.isEmpty()) {
                    ReportError(QStringLiteral("Programa sem pasta ignorado: ") + header);
                    continue;
                }
                add(kKillNoTitle, folder, FileNamePart(header));
            } else {
                add(header, QString(), QString());
            }
            FProcAtu->setKillAll(killAll);
            FProcAtu->setKillAlays(killAlways);
            FProcAtu->setRegistrar(true);
            update();
        }
    }
    doc.Save(kDesc);
}

bool TKillMan::save() {
    SetTrace(kUnit, QStringLiteral("save"), FFileName);
    TIniManager &doc = *FRegistro;
    doc.Clear();
    for (const auto &entry : FProcs) {
        if (!entry->p_Registrar())
            continue;
        const bool program = entry->p_KillBy() == kbExeName;
        const QString &section = program ? kProgramsSection : kTitlesSection;
        const QString header = program ? entry->FullExeName() : entry->p_Process();
        doc.WriteKey(section, kKillBy, program ? kByProgram : kByTitle, ktString, header);
        doc.WriteKey(section, kKillAll, entry->p_KillAll(), ktBool, header);
        doc.WriteKey(section, kKillAlways, entry->p_KillAlays(), ktBool, header);
    }
    return doc.Save(kDesc);
}
