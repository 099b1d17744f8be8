// The opening rules: which addresses open, as what, and what is refused; then the same plans
// carried out through the desktop (a URL handler of the test's own, a real program we start).

#include "launcher/opening_rules.h"

#include "core/log.h"
#include "launcher/link_objects.h"
#include "launcher/ui/launcher_open.h"
#include "qt_print.h"
#include "support/alert_catcher.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/url_catcher.h"
#include "support/wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::writeFile;

struct RuleCase {
    QString address;
    TOpenKind kind;
    QString target; // okWeb, okPath: the target; okRefused: the scheme
};

void expectPlan(const TOpenPlan &plan, const RuleCase &c) {
    SCOPED_TRACE(c.address.toStdString());
    EXPECT_EQ(plan.kind, c.kind);
    EXPECT_EQ(c.kind == okRefused ? plan.scheme : plan.target, c.target);
}

TEST(OpeningRules, WebFavorites) {
    const RuleCase cases[] = {
        {"http://www.exemplo.com.br/", okWeb, "http://www.exemplo.com.br/"},
        {"https://exemplo.com/a?b=c d", okWeb, "https://exemplo.com/a?b=c%20d"},
        {"HTTPS://EXEMPLO.COM", okWeb, "https://exemplo.com"},
        {"ftp://ftp.exemplo.com/pub", okWeb, "ftp://ftp.exemplo.com/pub"},
        {"mailto:fulano@exemplo.com", okWeb, "mailto:fulano@exemplo.com"},
        {"www.exemplo.com.br", okWeb, "http://www.exemplo.com.br"},
        {"  https://x.com  ", okWeb, "https://x.com"},
        {"javascript:alert(1)", okRefused, "javascript"},
        {" JavaScript:alert(1)", okRefused, "javascript"},
        {"java\tscript:alert(1)", okRefused, "javascript"},
        {"java\nscript:alert(1)", okRefused, "javascript"},
        {QString(QChar(1)) + "javascript:x", okRefused, "javascript"},
        {"data:text/html,<script>alert(1)</script>", okRefused, "data"},
        {"file:///etc/passwd", okRefused, "file"},
        {"place:sort=8&maxResults=10", okRefused, "place"},
        {"vbscript:msgbox", okRefused, "vbscript"},
        {"chrome://settings", okRefused, "chrome"},
        {"/usr/bin/xterm", okRefused, "file"},
        {"~/bin/x", okRefused, "file"},
        {"C:\\Windows\\notepad.exe", okRefused, "c"},
        {"http://", okRefused, "http"},
        {"mailto:", okRefused, "mailto"},
        {"", okRefused, ""},
    };
    for (const RuleCase &c : cases)
        expectPlan(planWebOpening(c.address), c);
    EXPECT_EQ(refusalText(planWebOpening(QStringLiteral(" JavaScript:x"))),
              QStringLiteral("Endereço não permitido: javascript"));
}

TEST(OpeningRules, Shortcuts) {
    const QString dir = newTestDir(QStringLiteral("rules"));
    ASSERT_TRUE(writeFile(dir + "/doc.txt", "x"));
    const RuleCase cases[] = {
        {dir + "/doc.txt", okPath, dir + "/doc.txt"},
        {"/", okPath, "/"},
        {QUrl::fromLocalFile(dir + "/a b.txt").toString(), okPath, dir + "/a b.txt"},
        {"C:\\Arquivos\\app.exe", okPath, "C:\\Arquivos\\app.exe"},
        {"www.exemplo.com.br", okWeb, "http://www.exemplo.com.br"},
        {"https://exemplo.com", okWeb, "https://exemplo.com"},
        {"javascript:alert(1)", okRefused, "javascript"},
        {"exemplo.com/doc.txt", okWeb, "http://exemplo.com/doc.txt"},
    };
    for (const RuleCase &c : cases)
        expectPlan(planShortcutOpening(c.address), c);
    EXPECT_EQ(planShortcutOpening(dir + "/doc.txt").dir, dir);
    EXPECT_EQ(planShortcutOpening("C:\\Arquivos\\app.exe").dir, "C:\\Arquivos");

    // Links: a URL link by the web rule only, a file link by the shortcut rule.
    expectPlan(planOpening(TNewItem(QStringLiteral("/etc/passwd"), true)),
               {"url /etc/passwd", okRefused, "file"});
    expectPlan(planOpening(TNewItem(dir + "/doc.txt", kNoneText)),
               {"file", okPath, dir + "/doc.txt"});
}

TEST(OpeningRules, Launchers) {
    const QString dir = newTestDir(QStringLiteral("launchers"));
    ASSERT_TRUE(writeFile(dir + "/app.desktop",
                          "[Desktop Entry]\nType=Application\nName=App\nExec=sh -c \"x\" %U\n"
                          "Path=" +
                              dir.toUtf8() + "\n"));
    ASSERT_TRUE(writeFile(dir + "/term.desktop",
                          "[Desktop Entry]\nType=Application\nExec=sh\nTerminal=true\n"));
    ASSERT_TRUE(
        writeFile(dir + "/link.desktop", "[Desktop Entry]\nType=Link\nURL=javascript:alert(1)\n"));
    ASSERT_TRUE(writeFile(dir + "/gone.desktop",
                          "[Desktop Entry]\nType=Application\nExec=norva-no-such-program\n"));
    ASSERT_TRUE(writeFile(dir + "/try.desktop",
                          "[Desktop Entry]\nType=Application\nExec=sh\nTryExec=/no/such\n"));
    ASSERT_TRUE(
        writeFile(dir + "/bad.desktop", "[Desktop Entry]\nType=Application\nExec=sh \"a\n"));

    const TOpenPlan app = planShortcutOpening(dir + "/app.desktop");
    EXPECT_EQ(app.kind, okLauncher);
    EXPECT_TRUE(app.target.endsWith(QLatin1String("/sh")));
    EXPECT_EQ(app.arguments, (QStringList{"-c", "x"}));
    EXPECT_EQ(app.dir, dir);

    const TOpenPlan term = planShortcutOpening(dir + "/term.desktop");
    EXPECT_EQ(term.target, "x-terminal-emulator");
    ASSERT_EQ(term.arguments.size(), 2);
    EXPECT_EQ(term.arguments[0], "-e");
    EXPECT_EQ(term.dir, QDir::homePath());

    EXPECT_EQ(planShortcutOpening(dir + "/link.desktop").kind, okRefused);
    for (const char *name : {"/gone.desktop", "/try.desktop", "/bad.desktop"}) {
        const TOpenPlan plan = planShortcutOpening(dir + name);
        EXPECT_EQ(plan.kind, okMissing) << name;
        EXPECT_EQ(refusalText(plan), "Programa não encontrado: " + dir + name);
    }
}

// The plans carried out: addresses reach the desktop's handler, a refused one only the user.
TEST(OpeningRules, OpenThroughTheDesktop) {
    norva::test::TUrlCatcher catcher;
    for (const char *scheme : {"file", "http", "https", "mailto", "javascript", "data"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    norva::test::AlertCatcher alerts;

    EXPECT_TRUE(openLauncherItem(nullptr, TNewItem(QStringLiteral("www.exemplo.com.br"), true)));
    EXPECT_FALSE(openLauncherItem(nullptr, TNewItem(QStringLiteral(" JavaScript:x"), true)));
    EXPECT_FALSE(openLauncherItem(nullptr, TNewItem(QStringLiteral("data:text/html,x"), true)));
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("http://www.exemplo.com.br"))});
    EXPECT_EQ(alerts.alerts(),
              (QStringList{"Endereço não permitido: javascript", "Endereço não permitido: data"}));

    // A launcher runs its program with its arguments, in its folder.
    const QString dir = newTestDir(QStringLiteral("open"));
    const QString out = dir + "/out.txt";
    ASSERT_TRUE(
        writeFile(dir + "/w.desktop",
                  "[Desktop Entry]\nType=Application\nName=W\nPath=" + dir.toUtf8() +
                      "\nExec=sh -c \"printf '%%s|%%s' \\\\\"\\\\$PWD\\\\\" \\\\\"\\\\$0\\\\\" > "
                      "out.tmp && mv out.tmp out.txt\" \"a b\" %f\n"));
    EXPECT_TRUE(openLauncherItem(nullptr, TNewItem(dir + "/w.desktop", kNoneText)));
    ASSERT_TRUE(norva::test::waitFor([&] { return QFile::exists(out); }));
    EXPECT_EQ(norva::test::readFile(out), dir.toUtf8() + "|a b");

    for (const char *scheme : {"file", "http", "https", "mailto", "javascript", "data"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace
