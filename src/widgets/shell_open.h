#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Performs verb on file through the desktop. Only "open" (or an empty verb) is known: a program
// file is started with args as its argument list and dir as its working folder (empty: none);
// a document, a folder or a URL goes to the desktop's handler for it. Nothing passes through a
// shell command line. False when the verb is unknown or nothing could be started; a folder that
// nothing opens is also said to the user in an alert.
bool shellRun(QWidget *owner, const QString &file, const QStringList &args, const QString &verb,
              const QString &dir);

// As above with the parameters as one text, split into arguments the way QProcess::splitCommand
// does (double quotes group, nothing else is interpreted).
bool shellRun(QWidget *owner, const QString &file, const QString &params, const QString &verb,
              const QString &dir);

// Opens file with the verb "open". params either names what file is ("Folder" with a working
// folder; "WWW", "URL" or "EMAIL", any case, without one) and then file is opened alone, or is
// passed to file whole, as one argument.
bool shellOpenItem(QWidget *owner, const QString &file, const QString &params, const QString &dir);
