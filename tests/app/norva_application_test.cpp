/*
 * Checks TNorvaApplication::deliverReporting with a receiver that either handles an event or
 * throws. A handled event returns true and writes no log; a throwing one returns false, is not
 * propagated, and is reported in the log file set here, with the context given to setTrace.
 */
#include "app/norva_application.h"

#include "core/exception.h"
#include "core/log.h"
#include "core/trace_context.h"
#include "support/test_env.h"

#include <QEvent>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// QEvent::User throws EConvertError, User + 1 is handled and returns true, and any other type goes
// to QObject.
class TThrowingObject : public QObject {
public:
    bool event(QEvent *event) override {
        if (event->type() == QEvent::User)
            throw EConvertError(QStringLiteral("'abc' não é um inteiro"));
        if (event->type() == QEvent::Type(QEvent::User + 1))
            return true;
        return QObject::event(event);
    }
};

TEST(NorvaApplicationTest, ExceptionFromAnEventHandlerIsReportedNotPropagated) {
    const QString log = norva::test::newTestDir(QStringLiteral("app")) + "/Log.log";
    setLogFile(log);
    setTrace(QStringLiteral("ufrmPrincNew"), QStringLiteral("FormShow"), QStringLiteral("grade"));
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);

    TThrowingObject receiver;
    QEvent handled(QEvent::Type(QEvent::User + 1));
    EXPECT_TRUE(TNorvaApplication::deliverReporting(app, &receiver, &handled));
    // The log file does not exist yet, so this shows a delivery without an exception writes
    // nothing.
    EXPECT_FALSE(QFile::exists(log));

    QEvent throwing(QEvent::User);
    bool result = true;
    EXPECT_NO_THROW(result = TNorvaApplication::deliverReporting(app, &receiver, &throwing));
    EXPECT_FALSE(result);

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The report carries the setTrace values joined by colons before the message, and must appear
    // exactly twice.
    EXPECT_EQ(text.count(QStringLiteral(
                  "\r\nufrmPrincNew:FormShow:grade:Erro de Conversão de tipos.\r\n")),
              2);
    setLogFile(QString());
}

} // namespace
