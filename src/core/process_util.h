#pragma once

#include <QString>

namespace norva::platform {
class IProcesses;
}

// Full path of the executable of process pid. On failure (no such process, no right to read it)
// the text is empty and one line naming the pid and the system's error goes to the log through
// reportError; callers treat the empty text as "unknown".
QString processImagePath(qint64 pid);
QString processImagePath(qint64 pid, norva::platform::IProcesses &processes);

// True when the program runs with administrator rights (root on Linux).
bool isElevated();

// Gives unused heap memory of the program back to the system. Processes no events, so it is safe
// to call from inside a pass.
void trimWorkingSet();
void trimWorkingSet(norva::platform::IProcesses &processes);
