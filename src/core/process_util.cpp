#include "core/process_util.h"

#include "core/trace_context.h"
#include "platform/process_identity.h"
#include "platform/processes.h"

#include <QFile>

#include <cstring>

QString ProcessImagePath(qint64 pid) {
    return ProcessImagePath(pid, norva::platform::SystemProcesses());
}

QString ProcessImagePath(qint64 pid, norva::platform::IProcesses &processes) {
    int error = 0;
    const auto path = processes.ExecutablePath(static_cast<long>(pid), &error);
    if (!path) {
        ReportError(QStringLiteral("ProcessImagePath(%1): %2")
                        .arg(pid)
                        .arg(QString::fromLocal8Bit(std::strerror(error))));
        return {};
    }
    return QFile::decodeName(QByteArray::fromStdString(*path));
}

bool IsElevated() { return norva::platform::IsElevatedProcess(); }

void TrimWorkingSet() { TrimWorkingSet(norva::platform::SystemProcesses()); }

void TrimWorkingSet(norva::platform::IProcesses &processes) { processes.TrimOwnMemory(); }
