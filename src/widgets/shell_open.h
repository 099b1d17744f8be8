#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Performs aVerb on aFile through the desktop. Only "open" (or an empty verb) is known: a program
// file is started with aArgs as its argument list and aDir as its working folder (empty: none);
// a document, a folder or a URL goes to the desktop's handler for it. Nothing passes through a
// shell command line. False when the verb is unknown or nothing could be started; a folder that
// nothing opens is also said to the user in an alert.
bool ShellRun(QWidget *aOwner, const QString &aFile, const QStringList &aArgs,
              const QString &aVerb, const QString &aDir);

// As above with the parameters as one text, split into arguments the way QProcess::splitCommand
// does (double quotes group, nothing else is interpreted).
bool ShellRun(QWidget *aOwner, const QString &aFile, const QString &aParams, const QString &aVerb,
              const QString &aDir);

// Opens aFile with the verb "open". aParams either names what aFile is ("Folder" with a working
// folder; "WWW", "URL" or "EMAIL", any case, without one) and then aFile is opened alone, or is
// passed to aFile whole, as one argument.
bool ShellOpenItem(QWidget *aOwner, const QString &aFile, const QString &aParams,
                   const QString &aDir);
