/*
 * Tests that SMTP settings survive a save and a load through a settings file in a folder. It also
 * checks that load falls back to a default port that depends on the security mode when values are
 * missing or invalid.
 */
#include "connectivity/smtp_settings.h"

#include "support/test_env.h"
#include "support/test_files.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(SmtpSettings, RoundTripsEveryFieldAndNeverStoresAPassword) {
    const QString folder = norva::test::newTestDir(QStringLiteral("smtp-roundtrip"));
    TSmtpSettings s;
    s.m_servidor = QStringLiteral("smtp.exemplo.com.br");
    s.m_porta = 2525;
    s.m_seguranca = ssSslTls;
    s.m_usuario = QStringLiteral("joão");
    s.m_remetente = QStringLiteral("eu@exemplo.com.br");
    s.m_destinatario = QStringLiteral("labs@exemplo.com.br");
    ASSERT_TRUE(s.save(folder));
    // Comparing the whole struct means each field set above must come back unchanged.
    EXPECT_EQ(TSmtpSettings::load(folder), s);

    QFile f(smtpSettingsFile(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Seguranca=SSL/TLS")));
    // Security is stored as text, and no password key is written in any letter case.
    EXPECT_FALSE(text.contains(QStringLiteral("Senha"), Qt::CaseInsensitive));
}

TEST(SmtpSettings, MissingOrBadValuesFallBackToDefaults) {
    struct Case {
        const char *file; // nullptr: no file at all
        int porta;
        TSmtpSecurity seguranca;
    };
    // No file, an unknown security value or an out-of-range port gives StartTls on 587. nenhuma
    // gives 25, and SSL/TLS gives 465 even when the port is not a number. Section and key names
    // are matched regardless of letter case, so lowercase "porta" still sets 2525.
    const Case cases[] = {
        {nullptr, 587, ssStartTls},
        {"[SMTP]\r\nPorta=99999\r\nSeguranca=qualquer\r\n", 587, ssStartTls},
        {"[SMTP]\r\nSeguranca=nenhuma\r\n", 25, ssNenhuma},
        {"[SMTP]\r\nSeguranca=SSL/TLS\r\nPorta=abc\r\n", 465, ssSslTls},
        {"[smtp]\r\nporta=2525\r\n", 2525, ssStartTls},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        const QString folder = norva::test::newTestDir(QStringLiteral("smtp-defaults-%1").arg(n++));
        if (c.file) {
            ASSERT_TRUE(norva::test::writeFile(smtpSettingsFile(folder), c.file));
        }
        const TSmtpSettings s = TSmtpSettings::load(folder);
        EXPECT_EQ(s.m_porta, c.porta);
        EXPECT_EQ(s.m_seguranca, c.seguranca);
        // None of these files names a server or addresses, so no result is complete.
        EXPECT_FALSE(s.isComplete());
    }
}
