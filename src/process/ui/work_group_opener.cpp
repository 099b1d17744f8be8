#include "process/ui/work_group_opener.h"

#include "widgets/shell_open.h"

#include <QPointer>
#include <QWidget>

TGroupOpener shellGroupOpener(QWidget *owner) {
    // The link is one path: never split into arguments.
    return [guard = QPointer<QWidget>(owner)](const QString &link) {
        return shellRun(guard.data(), link, QStringList(), QStringLiteral("open"), QString());
    };
}
