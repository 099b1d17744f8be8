/*
 * Checks that a message store kept in a folder writes its messages to Sugestoes.Mess and reads
 * them back intact after being reopened. Each message keeps its header, subject, text, time, state
 * and error. The store hands out a header string from add, and setState later uses that header to
 * find the message. Headers stay unique across reopening.
 */
#include "connectivity/message_store.h"

#include "support/test_env.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Builds a message with a fixed time so the reloaded time can be compared exactly. Header, state
// and error are left unset, and the test expects the store to provide the header.
TSentMessage message(const QString &assunto, const QString &texto) {
    TSentMessage m;
    m.m_dataHora = QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5));
    m.m_assunto = assunto;
    m.m_texto = texto;
    return m;
}

} // namespace

TEST(MessageStore, KeepsMessagesAndTheirStateAcrossReopening) {
    const QString folder = norva::test::newTestDir(QStringLiteral("store-reopen"));
    // The text mixes indentation, quotes, an ampersand, tag-like markup, a blank line and accents.
    // The subject holds a "<Header" fragment. Together they make the file format's escaping
    // round-trip.
    const QString texto = QStringLiteral("Linha 1\n  recuada \"aspas\" & <Key Nome=\"x\">\n\n"
                                         "</key> fim ação");
    QString first;
    QString second;
    {
        TMessageStore store(folder);
        first = store.add(message(QStringLiteral("Primeira <Header"), texto));
        second = store.add(message(QStringLiteral("Segunda"), QStringLiteral("curta")));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_NE(first, second);
        EXPECT_TRUE(store.setState(second, kEstadoEnviada, QString()));
        EXPECT_TRUE(store.setState(first, kEstadoNaoEnviada, QStringLiteral("Tempo esgotado.")));
        // setState returns false when the header matches no stored message.
        EXPECT_FALSE(store.setState(QStringLiteral("Mensagem 9999"), kEstadoEnviada, QString()));
    }
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Sugestoes.Mess")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Sugestoes.ArqMess")));

    TMessageStore store(folder);
    const QList<TSentMessage> all = store.messages();
    // Messages come back in the order they were added.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].m_header, first);
    EXPECT_EQ(all[0].m_assunto, QStringLiteral("Primeira <Header"));
    EXPECT_EQ(all[0].m_texto, texto);
    EXPECT_EQ(all[0].m_dataHora, QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5)));
    EXPECT_EQ(all[0].m_estado, kEstadoNaoEnviada);
    EXPECT_EQ(all[0].m_erro, QStringLiteral("Tempo esgotado."));
    EXPECT_EQ(all[1].m_estado, kEstadoEnviada);
    EXPECT_TRUE(all[1].m_erro.isEmpty());

    // New messages after reopening never take an existing header.
    const QString third = store.add(message(QStringLiteral("Terceira"), QStringLiteral("t")));
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(TMessageStore(folder).messages().size(), 3);
}

// A folder without a store file yields an empty list rather than an error.
TEST(MessageStore, EmptyFolderHasNoMessages) {
    TMessageStore store(norva::test::newTestDir(QStringLiteral("store-empty")));
    EXPECT_TRUE(store.messages().isEmpty());
}
