#pragma once

#include <QString>

namespace norva::test {

// Points HOME and the XDG folders at a fresh temporary folder (removed at exit), switches
// QStandardPaths to test mode and pins the pt_BR locale. Called by every test main before the
// application object exists, so no test touches the real user's folders.
void prepareTestEnvironment();

// The temporary home of this test process.
QString testHome();

// A fresh empty folder under the test home.
QString newTestDir(const QString &name);

// Folder of the test data files that ship with the sources.
QString testDataDir();

} // namespace norva::test
