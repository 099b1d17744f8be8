/*
 * Runs a python3 SMTP server script as a child process with its own fresh folder and learns its
 * port from the first line it prints. It then counts and reads the messages the script saves in
 * that folder as numbered JSON files.
 */
#include "smtp_test_server.h"

#include "support/test_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>

TSmtpTestServer::TSmtpTestServer()
    : m_folder(norva::test::newTestDir(QStringLiteral("smtp-") +
                                       QUuid::createUuid().toString(QUuid::Id128))) {}

TSmtpTestServer::~TSmtpTestServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // The wait of up to 5 s lets the killed process end before the test moves on.
        m_process.waitForFinished(5000);
    }
}

bool TSmtpTestServer::start() {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral("-W"), QStringLiteral("ignore::DeprecationWarning"),
                     QStringLiteral(NORVA_SMTP_TEST_SERVER), m_folder});
    if (!m_process.waitForStarted(10000))
        return false;
    // The script's first output line is taken as the port. If no line arrives within 10 s, start
    // fails.
    norva::test::waitFor([this] { return m_process.canReadLine(); }, 10000);
    if (!m_process.canReadLine())
        return false;
    // A line that is not a number converts to 0, which counts as failure.
    m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt());
    return m_port != 0;
}

int TSmtpTestServer::count() const {
    return static_cast<int>(
        QDir(m_folder).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

std::optional<QJsonObject> TSmtpTestServer::message(int index) const {
    // Index 1 reads 001.json, a three-digit zero-padded name.
    QFile file(
        QDir(m_folder).filePath(QStringLiteral("%1.json").arg(index, 3, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QJsonDocument::fromJson(file.readAll()).object();
}
