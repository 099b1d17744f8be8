/*
 * Turns a launcher entry into an opening plan and carries it out by kind: web addresses through
 * shellOpenItem, paths through shellRun, launchers as detached processes.
 */
#include "launcher/ui/launcher_open.h"

#include "core/alert.h"
#include "core/trace_context.h"
#include "launcher/link_objects.h"
#include "widgets/shell_open.h"

#include <QProcess>

bool openLauncherPlan(QWidget *owner, const TOpenPlan &plan) {
    switch (plan.kind) {
    case okWeb:
        return shellOpenItem(owner, plan.target, QStringLiteral("www"), QString());
    case okPath:
        return shellRun(owner, plan.target, QStringList(), QStringLiteral("open"), plan.dir);
    case okLauncher:
        // A launcher that fails to start is logged and shown as a warning.
        if (QProcess::startDetached(plan.target, plan.arguments, plan.dir))
            return true;
        reportError(QStringLiteral("Não foi possível executar %1").arg(plan.target));
        showAlert(QStringLiteral("Não foi possível executar %1").arg(plan.target), talWarning);
        return false;
    // Refused and missing plans leave the switch for reportRefusal, and the result is false.
    case okRefused:
    case okMissing:
        break;
    }
    reportRefusal(plan);
    return false;
}

bool openLauncherItem(QWidget *owner, const TNewItem &item) {
    return openLauncherPlan(owner, planOpening(item));
}
