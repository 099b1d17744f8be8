#include "smtp_test_server.h"

#include "support/test_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>

TSmtpTestServer::TSmtpTestServer()
    : FFolder(norva::test::NewTestDir(QStringLiteral("smtp-") +
                                      QUuid::createUuid().toString(QUuid::Id128))) {}

TSmtpTestServer::~TSmtpTestServer() {
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

bool TSmtpTestServer::start() {
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.start(QStringLiteral("python3"),
                   {QStringLiteral("-W"), QStringLiteral("ignore::DeprecationWarning"),
                    QStringLiteral(NORVA_SMTP_TEST_SERVER), FFolder});
    if (!FProcess.waitForStarted(10000)) return false;
    norva::test::WaitFor([this] { return FProcess.canReadLine(); }, 10000);
    if (!FProcess.canReadLine()) return false;
    FPort = static_cast<quint16>(FProcess.readLine().trimmed().toUInt());
    return FPort != 0;
}

int TSmtpTestServer::count() const {
    return static_cast<int>(
        QDir(FFolder).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

std::optional<QJsonObject> TSmtpTestServer::message(int aIndex) const {
    QFile file(
        QDir(FFolder).filePath(QStringLiteral("%1.json").arg(aIndex, 3, 10, QLatin1Char('0'))));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QJsonDocument::fromJson(file.readAll()).object();
}
