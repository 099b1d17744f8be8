// shellRun and shellOpenItem: programs get their arguments verbatim (no shell in between), and
// documents, folders and addresses go to the desktop's URL handler, caught here by a handler of
// the test's own.

#include "widgets/shell_open.h"

#include "support/url_catcher.h"
#include "support/wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::TUrlCatcher;

class ShellOpenTest : public ::testing::Test {
protected:
    // The script's file name holds a space, so a run also checks that the program path arrives
    // unsplit.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_out = m_dir.filePath(QStringLiteral("args.out"));
        // Writes its working folder and each argument, NUL-terminated; the rename makes the
        // file appear whole.
        m_script = m_dir.filePath(QStringLiteral("show args.sh"));
        QFile script(m_script);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nout=\"$NORVA_ARGS_OUT\"\n"
                     "printf '%s\\0' \"$PWD\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFile::ExeOwner));
        // The output path goes into NORVA_ARGS_OUT for the script to read.
        qputenv("NORVA_ARGS_OUT", m_out.toLocal8Bit());
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }
    void TearDown() override {
        // The handlers are removed after each test, so the catcher registered here does not
        // outlive the fixture.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // The working folder and the arguments the script received.
    QStringList received() {
        // Returns an empty list when the output never appears within waitFor's limit or cannot be
        // opened.
        if (!norva::test::waitFor([&] { return QFile::exists(m_out); }))
            return {};
        QFile f(m_out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList parts = QString::fromLocal8Bit(f.readAll()).split(QChar(0));
        // Every part ends in a NUL, so the split leaves one empty piece at the end.
        parts.removeLast();
        f.close();
        // Removing the file makes the next call wait for fresh output.
        QFile::remove(m_out);
        return parts;
    }

    QTemporaryDir m_dir;
    QString m_out, m_script;
    TUrlCatcher m_catcher;
};

TEST_F(ShellOpenTest, ShellRunPassesArgumentsVerbatim) {
    const QStringList args{QStringLiteral("a b"), QStringLiteral("it's \"quoted\""),
                           QStringLiteral("x; touch pwned"), QStringLiteral("$(touch pwned)"),
                           QStringLiteral("`touch pwned` & | > *")};
    ASSERT_TRUE(shellRun(nullptr, m_script, args, QStringLiteral("open"), m_dir.path()));
    EXPECT_EQ(received(), QStringList{m_dir.path()} + args);
    // Had the arguments passed through a shell, the metacharacters would have created pwned in the
    // working folder.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));

    // One text of parameters: double quotes group, everything else stays as written.
    ASSERT_TRUE(shellRun(nullptr, m_script, QStringLiteral("\"a b\" c;d $HOME 'e f'"), QString(),
                         m_dir.path()));
    // Single quotes do not group: 'e f' comes out as 'e and f', with the quotes kept.
    EXPECT_EQ(received(),
              (QStringList{m_dir.path(), QStringLiteral("a b"), QStringLiteral("c;d"),
                           QStringLiteral("$HOME"), QStringLiteral("'e"), QStringLiteral("f'")}));
}

TEST_F(ShellOpenTest, ShellRunRefusesWhatItCannotDo) {
    // Three cases are refused: the verb print, a path that does not exist and an empty path. None
    // of them reaches the URL handler either.
    EXPECT_FALSE(shellRun(nullptr, m_script, QStringList(), QStringLiteral("print"), QString()));
    EXPECT_FALSE(shellRun(nullptr, m_dir.filePath(QStringLiteral("missing")), QStringList(),
                          QStringLiteral("open"), QString()));
    EXPECT_FALSE(shellRun(nullptr, QString(), QStringList(), QStringLiteral("open"), QString()));
    EXPECT_TRUE(m_catcher.urls.isEmpty());
}

struct TOpenCase {
    const char *what;
    QString file, params, dir;
    QUrl url;        // what the desktop is asked to open; empty when a program starts
    QStringList run; // working folder and arguments the program gets
};

TEST_F(ShellOpenTest, ShellOpenItemOpensByKind) {
    const QString doc = m_dir.filePath(QStringLiteral("nota 1.txt"));
    QFile(doc).open(QIODevice::WriteOnly);
    const QString sub = m_dir.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const TOpenCase cases[] = {
        {"url alone",
         QStringLiteral("https://example.org/a?b=1"),
         QString(),
         QString(),
         QUrl(QStringLiteral("https://example.org/a?b=1")),
         {}},
        {"web address",
         QStringLiteral("www.example.org"),
         QStringLiteral("WWW"),
         QString(),
         QUrl(QStringLiteral("http://www.example.org")),
         {}},
        {"url kind, any case",
         QStringLiteral("https://example.org"),
         QStringLiteral("url"),
         QString(),
         QUrl(QStringLiteral("https://example.org")),
         {}},
        {"mail address",
         QStringLiteral("ana@example.org"),
         QStringLiteral("Email"),
         QString(),
         QUrl(QStringLiteral("mailto:ana@example.org")),
         {}},
        {"document", doc, QString(), QString(), QUrl::fromLocalFile(doc), {}},
        {"folder with a working folder",
         sub,
         QStringLiteral("Folder"),
         m_dir.path(),
         QUrl::fromLocalFile(sub),
         {}},
        {"program, parameters as one argument",
         m_script,
         QStringLiteral("um; dois \"três\""),
         QString(),
         QUrl(),
         {QDir::currentPath(), QStringLiteral("um; dois \"três\"")}},
        {"program in a working folder",
         m_script,
         QStringLiteral("p q"),
         sub,
         QUrl(),
         {sub, QStringLiteral("p q")}},
    };
    for (const TOpenCase &c : cases) {
        m_catcher.urls.clear();
        ASSERT_TRUE(shellOpenItem(nullptr, c.file, c.params, c.dir)) << c.what;
        // An empty url marks a case where a program starts, so the catcher must stay empty and the
        // script's output is checked instead.
        if (c.url.isEmpty()) {
            EXPECT_TRUE(m_catcher.urls.isEmpty()) << c.what;
            EXPECT_EQ(received(), c.run) << c.what;
        } else {
            EXPECT_EQ(m_catcher.urls, QList<QUrl>{c.url}) << c.what;
        }
    }
}

} // namespace
