#pragma once

// The opening rules every launcher window follows: what an entry's address may become (a web
// address, a path, a launcher's program) and what is refused. The decision is pure; the launcher
// windows hand the plan to the desktop (launcher/ui/launcher_open.h).

#include <QString>
#include <QStringList>

class TNewItem;

enum TOpenKind {
    okWeb,      // target: a URL of http, https, ftp or mailto
    okPath,     // target: a file or folder path; dir: its folder
    okLauncher, // target: the program; arguments and dir to start it with
    okRefused,  // scheme: what was refused
    okMissing,  // target: a launcher whose program is missing or whose Exec line is bad
};

struct TOpenPlan {
    TOpenKind kind = okRefused;
    QString target;
    QStringList arguments;
    QString dir;
    QString scheme;
};

// A web favorite's address: http, https, ftp or mailto; a bare "www.exemplo.com.br" becomes a
// web address; anything else is refused.
TOpenPlan planWebOpening(const QString &address);
// A shortcut's address: an absolute path (or a Windows "X:\" one), or a file: URL taken as its
// path; a launcher gives its program and arguments; anything else follows the web rule.
TOpenPlan planShortcutOpening(const QString &address);
// The plan for a link: a URL link by the web rule, a file or folder link by the shortcut rule.
TOpenPlan planOpening(const TNewItem &item);

// The launcher behind a ".desktop" file of Type=Application: okLauncher, or okMissing when its
// program is missing or its Exec line is bad. A "Type=Link" entry follows the web rule.
TOpenPlan planDesktopEntry(const QString &file);

// "Endereço não permitido: " + scheme; for okMissing "Programa não encontrado: " + the file.
QString refusalText(const TOpenPlan &plan);
// Shows the refusal as an alert (talWarning) and logs it; a refused address itself is not
// logged, so no user information reaches the log.
void reportRefusal(const TOpenPlan &plan);
