/*
 * Reads facts about processes through the platform layer: each function taking IProcesses does the
 * work, and its one-argument twin passes the system's instance.
 */
#include "core/process_util.h"

#include "core/trace_context.h"
#include "platform/process_identity.h"
#include "platform/processes.h"

#include <QFile>

#include <cstring>

QString processImagePath(qint64 pid) {
    return processImagePath(pid, norva::platform::systemProcesses());
}

QString processImagePath(qint64 pid, norva::platform::IProcesses &processes) {
    int error = 0;
    // error starts at 0 and is read only when no path comes back.
    const auto path = processes.executablePath(static_cast<long>(pid), &error);
    if (!path) {
        reportError(QStringLiteral("ProcessImagePath(%1): %2")
                        .arg(pid)
                        .arg(QString::fromLocal8Bit(std::strerror(error))));
        return {};
    }
    // decodeName reads the bytes in the local file-name encoding.
    return QFile::decodeName(QByteArray::fromStdString(*path));
}

bool isElevated() {
    return norva::platform::isElevatedProcess();
}

void trimWorkingSet() {
    trimWorkingSet(norva::platform::systemProcesses());
}

void trimWorkingSet(norva::platform::IProcesses &processes) {
    processes.trimOwnMemory();
}
