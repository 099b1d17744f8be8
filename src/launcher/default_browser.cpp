/*
 * Chooses the browser that web favorites open with and turns a URL into a TOpenPlan for it.
 * findDefaultBrowser tries the entry read from the DefBrowser.list file first, then the desktop's
 * https handler located as a ".desktop" file, and keeps the first one that usable accepts.
 * browserProgram resolves a ".desktop" launcher through planDesktopEntry, and browserLabel derives
 * an upper-case name from that program, which privateSwitch matches against known browsers.
 * planBrowserOpening combines these with planWebOpening.
 */
#include "launcher/default_browser.h"

#include "core/util_paths.h"
#include "launcher/fav_list.h"
#include "launcher/link_objects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString queryDesktopBrowser() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/https")});
    // A hung xdg-mime is killed and given one more second to end before the empty answer is
    // returned.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // Only the first output line counts, so "firefox.desktop\n" gives "firefox.desktop".
    return QString::fromUtf8(query.readAllStandardOutput())
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed();
}

QString findDesktopFile(const QString &desktopName) {
    // A name holding "/" is refused, so locate only ever searches for a bare file name inside the
    // application folders.
    if (desktopName.isEmpty() || desktopName.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopName);
}

static bool usable(const QString &browser) {
    if (browser.isEmpty())
        return false;
    // A ".desktop" entry counts only when it resolves to a launcher program; any other entry must
    // be an existing executable file.
    if (browser.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return !browserProgram(browser).isEmpty();
    const QFileInfo info(browser);
    return info.isFile() && info.isExecutable();
}

QString findDefaultBrowser(const QString &listFile,
                           const std::function<QString()> &desktopDefault) {
    const QString listed = readDefBrowser(listFile);
    if (usable(listed))
        return listed;
    const QString desktop =
        findDesktopFile(desktopDefault ? desktopDefault() : queryDesktopBrowser());
    if (usable(desktop))
        return desktop;
    return kNoBrowser;
}

QString browserProgram(const QString &browser) {
    if (browser.isEmpty() || browser == kNoBrowser)
        return {};
    if (!browser.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        return browser;
    const TOpenPlan plan = planDesktopEntry(browser);
    // A desktop entry whose plan is not a launcher gives empty, which browserLabel then shows as
    // kNoBrowser.
    return plan.kind == okLauncher ? plan.target : QString();
}

QString browserLabel(const QString &browser) {
    const QString program = browserProgram(browser);
    if (program.isEmpty())
        return kNoBrowser;
    // For example, "/usr/bin/google-chrome" gives "GOOGLE-CHROME", which privateSwitch maps to
    // "--incognito".
    QString name = fileNameNoExt(program);
    if (name.isEmpty())
        name = fileNamePart(program);
    return name.toUpper();
}

std::optional<QString> privateSwitch(const QString &label) {
    static const QStringList incognito = {QStringLiteral("CHROME"),
                                          QStringLiteral("GOOGLE-CHROME"),
                                          QStringLiteral("GOOGLE-CHROME-STABLE"),
                                          QStringLiteral("CHROMIUM"),
                                          QStringLiteral("CHROMIUM-BROWSER"),
                                          QStringLiteral("BRAVE-BROWSER"),
                                          QStringLiteral("MICROSOFT-EDGE"),
                                          QStringLiteral("MICROSOFT-EDGE-STABLE"),
                                          QStringLiteral("VIVALDI")};
    // Matching is exact against upper-case labels, which is the form browserLabel returns.
    if (incognito.contains(label))
        return QStringLiteral("--incognito");
    if (label == QLatin1String("FIREFOX") || label == QLatin1String("FIREFOX-ESR"))
        return QStringLiteral("--private-window");
    if (label == QLatin1String("OPERA"))
        return QStringLiteral("--private");
    return std::nullopt;
}

QString noPrivateWindowText(const QString &label) {
    return QStringLiteral("Não sei abrir janela anônima em %1.").arg(label);
}

TOpenPlan planBrowserOpening(const QString &browser, const QString &url, bool privateWindow) {
    const TOpenPlan web = planWebOpening(url);
    if (web.kind != okWeb)
        return web;
    const QString program = browserProgram(browser);
    // With no browser, a normal window goes to the desktop's handler through the web plan
    // unchanged.
    if (program.isEmpty() && !privateWindow)
        return web;
    std::optional<QString> privateArg;
    if (privateWindow) {
        // No browser gives the label kNoBrowser, which matches no switch, so a private window is
        // refused.
        privateArg = privateSwitch(browserLabel(browser));
        if (!privateArg) {
            TOpenPlan refused;
            refused.kind = okRefused;
            return refused;
        }
    }
    TOpenPlan plan;
    plan.kind = okLauncher;
    if (browser.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
        // A desktop entry brings its own target and arguments; the switch and the URL are appended
        // after them.
        plan = planDesktopEntry(browser);
    } else {
        plan.target = program;
        plan.dir = QFileInfo(program).absolutePath();
    }
    if (privateArg)
        plan.arguments << *privateArg;
    // The URL comes from planWebOpening's target and is passed as one separate argument, never
    // joined into a command line.
    plan.arguments << web.target;
    return plan;
}
