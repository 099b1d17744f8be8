/*
 * Tests the exception handling in three layers. exceptionCategory turns a kind, class name and
 * message into the report text, the number of log entries and the callback position. errorInfoOf
 * maps an exception_ptr to a kind, class name and message. The TMyException singleton writes the
 * log entries around a callback hook. The reporter fixture points the log at a fresh file and
 * fixes the clock and trace context, so the expected lines are exact. Lines logged while no file
 * is set wait until a file is set. The tests also check that the trace context is per thread and
 * that the terminate handler logs an uncaught error.
 */
#include "core/exception.h"

#include "core/log.h"
#include "core/trace_context.h"
#include "support/test_env.h"

#include <QFile>

#include <filesystem>
#include <gtest/gtest.h>
#include <ios>
#include <new>
#include <system_error>
#include <thread>
#include <typeinfo>

namespace norvatest {
// A std::exception type the mapping does not know. It ends up Unknown, with its class name and its
// what() text.
struct TStrange : std::exception {
    const char *what() const noexcept override { return "estranho"; }
};
} // namespace norvatest

namespace {

// Splits on CRLF, the log's line ending. A missing file gives an empty list.
QStringList logLines(const QString &fileArg) {
    QFile file(fileArg);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

// ---- the category table -------------------------------------------------------------------

struct CategoryCase {
    TErrorKind kind;
    const char *className;
    const char *message;
    const char *text;
    // Number of log entries written for this row; 0 means nothing is logged.
    int reports;
    // True when the callback runs after both entries rather than between them.
    bool callbackLast;
};

// Rows are tried in order, and a matching message row wins over the kind. Some kinds give empty
// text and zero reports, as does a "Thread Error" message with an unlisted kind, though a listed
// kind such as DivByZero is matched first. An unknown type reports its class name and message.
TEST(ExceptionCategoryTest, TableRows) {
    const CategoryCase cases[] = {
        {TErrorKind::Convert, "EConvertError", "'x' não é inteiro", "Erro de Conversão de tipos.",
         2, false},
        {TErrorKind::OSError, "", "", "Erro do Sistem Operacional.", 2, false},
        {TErrorKind::Range, "", "", "Valor excede o limite do tipo inteiro ao qual foi atribuída",
         2, false},
        {TErrorKind::InvalidOpException, "", "não", "Operação inválida.", 2, false},
        {TErrorKind::ProgrammerNotFound, "", "", "Programmer não encontrado.", 2, false},
        // The message row comes first, whatever the kind.
        {TErrorKind::Convert, "", "Invalid pointer operation", "Operação de ponteiro inválida.", 2,
         true},
        {TErrorKind::InvalidOperation, "", "Janela sem pai", "Operação inválida.Janela sem pai", 2,
         true},
        {TErrorKind::InvalidPointer, "", "", "Erro de Ponteiro.", 2, true},
        {TErrorKind::AccessViolation, "", "", "", 0, false},
        {TErrorKind::Thread, "", "", "", 0, false},
        {TErrorKind::Unknown, "X", "Thread Error: Identificador inválido (6)", "", 0, false},
        // A listed kind is tested before the thread-error message.
        {TErrorKind::DivByZero, "", "Thread Error: Identificador inválido", "Divisão por zero.", 2,
         false},
        {TErrorKind::Unknown, "norvatest::TStrange", "estranho",
         "Exceção desconhecida. ClassType:norvatest::TStrange Mess: estranho", 2, false},
    };
    for (const CategoryCase &c : cases) {
        SCOPED_TRACE(c.text);
        const TExceptionCategory got =
            exceptionCategory(c.kind, QString::fromUtf8(c.className), QString::fromUtf8(c.message));
        EXPECT_EQ(got.text, QString::fromUtf8(c.text));
        EXPECT_EQ(got.reports, c.reports);
        EXPECT_EQ(got.callbackLast, c.callbackLast);
    }
}

// ---- mapping of C++ errors ----------------------------------------------------------------

struct InfoCase {
    const char *name;
    std::exception_ptr error;
    TErrorKind kind;
    const char *className; // nullptr: not checked
    const char *message;   // nullptr: not checked
};

// Only the columns that are not null are checked. filesystem_error derives from system_error yet
// maps to InOut rather than OSError, so the more specific type is tested first. A thrown int gives
// class name "int", and a null pointer gives Unknown with empty fields.
TEST(ExceptionInfoTest, StandardErrorsMapOntoKinds) {
    const auto fsError = std::filesystem::filesystem_error(
        "sem acesso", std::make_error_code(std::errc::permission_denied));
    const InfoCase cases[] = {
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), TErrorKind::OutOfMemory,
         "std::bad_alloc", nullptr},
        {"ios failure", std::make_exception_ptr(std::ios_base::failure("fluxo")), TErrorKind::InOut,
         nullptr, nullptr},
        {"filesystem", std::make_exception_ptr(fsError), TErrorKind::InOut, nullptr, nullptr},
        {"system_error",
         std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::io_error))),
         TErrorKind::OSError, "std::system_error", nullptr},
        {"out_of_range", std::make_exception_ptr(std::out_of_range("i")), TErrorKind::Range,
         nullptr, "i"},
        {"invalid_argument", std::make_exception_ptr(std::invalid_argument("a")),
         TErrorKind::Argument, nullptr, "a"},
        {"length_error", std::make_exception_ptr(std::length_error("l")), TErrorKind::Range,
         nullptr, nullptr},
        {"domain_error", std::make_exception_ptr(std::domain_error("d")), TErrorKind::InvalidOp,
         nullptr, nullptr},
        {"overflow", std::make_exception_ptr(std::overflow_error("o")), TErrorKind::Overflow,
         nullptr, nullptr},
        {"underflow", std::make_exception_ptr(std::underflow_error("u")), TErrorKind::Underflow,
         nullptr, nullptr},
        {"range_error", std::make_exception_ptr(std::range_error("r")), TErrorKind::Range, nullptr,
         nullptr},
        {"bad_cast", std::make_exception_ptr(std::bad_cast()), TErrorKind::InvalidCast, nullptr,
         nullptr},
        {"EConvertError", std::make_exception_ptr(EConvertError(QStringLiteral("não é número"))),
         TErrorKind::Convert, "EConvertError", "não é número"},
        {"ENorvaError", std::make_exception_ptr(ENorvaError(TErrorKind::Thread, {})),
         TErrorKind::Thread, "ENorvaError", nullptr},
        {"runtime_error", std::make_exception_ptr(std::runtime_error("geral")), TErrorKind::Unknown,
         "std::runtime_error", "geral"},
        {"own std::exception", std::make_exception_ptr(norvatest::TStrange()), TErrorKind::Unknown,
         "norvatest::TStrange", "estranho"},
        {"int", std::make_exception_ptr(42), TErrorKind::Unknown, "int", ""},
        {"none", nullptr, TErrorKind::Unknown, "", ""},
    };
    for (const InfoCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TErrorInfo info = errorInfoOf(c.error);
        EXPECT_EQ(info.kind, c.kind);
        if (c.className) {
            EXPECT_EQ(info.className, QString::fromUtf8(c.className));
        }
        if (c.message) {
            EXPECT_EQ(info.message, QString::fromUtf8(c.message));
        }
    }
}

// ---- the reporter -------------------------------------------------------------------------

class ExceptionReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptying the pending lines first keeps lines from an earlier test out of this file once
        // setLogFile is called.
        clearPendingLog();
        m_file = norva::test::newTestDir(QStringLiteral("exc")) + QStringLiteral("/Log.log");
        setLogFile(m_file);
        const QDateTime now(QDate(2025, 7, 4), QTime(10, 0, 0));
        // With the fixed time, each entry reads 10:00:00 and the date header is written day first
        // without zero padding.
        setLogClock([now] { return now; });
        // This trace gives the "uManager:Save:Manager save" prefix of the expected texts.
        setTrace(QStringLiteral("uManager"), QStringLiteral("Save"),
                 QStringLiteral("Manager save"));
        // Records each callback text and how many entries the log held at that moment, which
        // places the callback between or after the entries.
        TMyException::instance().onExceptionHook = [this](const QString &text) {
            m_callbacks.append(text);
            m_entriesAtCallback = entryCount();
        };
    }
    void TearDown() override {
        // The singleton outlives the test, so the hook, file and clock are reset for later tests.
        TMyException::instance().onExceptionHook = nullptr;
        setLogFile(QString());
        setLogClock(nullptr);
        clearPendingLog();
    }
    // Counts entry header lines, which is two per reported exception.
    int entryCount() const {
        return int(
            logLines(m_file).count(QStringLiteral("10:00:00-Exception=Ocorreu uma exceção")));
    }

    QString m_file;
    QStringList m_callbacks;
    int m_entriesAtCallback = -1;
};

struct ReportCase {
    const char *name;
    std::exception_ptr error;
    const char *text;
    int entriesAtCallback;
};

// For each case the file holds the section header, the date line, then the entry and its text
// twice, followed by blank lines. The callback sees the text once, after one entry or after both
// for the invalid operation row. Afterwards iLogString equals the text and nothing stays pending.
TEST_F(ExceptionReporterTest, ReportsTwiceAroundTheCallback) {
    const ReportCase cases[] = {
        {"convert", std::make_exception_ptr(EConvertError(QStringLiteral("x"))),
         "uManager:Save:Manager save:Erro de Conversão de tipos.", 1},
        {"os error",
         std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::io_error))),
         "uManager:Save:Manager save:Erro do Sistem Operacional.", 1},
        {"invalid operation",
         std::make_exception_ptr(
             ENorvaError(TErrorKind::InvalidOperation, QStringLiteral("Sem pai"))),
         "uManager:Save:Manager save:Operação inválida.Sem pai", 2},
        {"unknown", std::make_exception_ptr(norvatest::TStrange()),
         "uManager:Save:Manager save:Exceção desconhecida. ClassType:norvatest::TStrange Mess: "
         "estranho",
         1},
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty log file, so the header lines are written again.
        ASSERT_TRUE(clearLogFile(m_file));
        m_callbacks.clear();
        TMyException::instance().appException(c.error);

        const QString text = QString::fromUtf8(c.text);
        const QString entry = QStringLiteral("10:00:00-Exception=Ocorreu uma exceção");
        EXPECT_EQ(logLines(m_file),
                  (QStringList{QStringLiteral("[LogNorva]"), QStringLiteral("[4/7/2025]"), entry,
                               text, entry, text, QString(), QString(), QString()}));
        EXPECT_EQ(m_callbacks, QStringList{text});
        EXPECT_EQ(m_entriesAtCallback, c.entriesAtCallback);
        EXPECT_EQ(TMyException::instance().iLogString(), text);
        EXPECT_TRUE(pendingLogLines().isEmpty());
    }
}

// Kinds with no report leave the file untouched and pass the previous iLogString to the callback.
TEST_F(ExceptionReporterTest, AccessViolationOnlyCallsBack) {
    TMyException::instance().setiLogString(QStringLiteral("anterior"));
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    for (TErrorKind kind : {TErrorKind::AccessViolation, TErrorKind::Thread})
        TMyException::instance().appException(std::make_exception_ptr(ENorvaError(kind, {})));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(m_callbacks, (QStringList{QStringLiteral("anterior"), QStringLiteral("anterior")}));
    EXPECT_TRUE(pendingLogLines().isEmpty());
}

// The hook's exception is caught inside appException, and both log entries are still written.
TEST_F(ExceptionReporterTest, ThrowingCallbackDoesNotEscapeTheHandler) {
    TMyException::instance().onExceptionHook = [](const QString &) {
        throw std::runtime_error("no callback");
    };
    EXPECT_NO_THROW(TMyException::instance().appException(
        std::make_exception_ptr(EConvertError(QStringLiteral("x")))));
    EXPECT_EQ(entryCount(), 2);
}

// With no file set, setiLogString queues its lines. Once a file is set, the next report writes
// them after its entry line and before its own text.
TEST_F(ExceptionReporterTest, WithoutLogFileReportsWaitAndThenFlushInOrder) {
    setLogFile(QString());
    TMyException::instance().setiLogString(QStringLiteral("um"));
    TMyException::instance().setiLogString(QStringLiteral("dois"));
    EXPECT_FALSE(QFile::exists(m_file));
    EXPECT_EQ(pendingLogLines(), (QStringList{QStringLiteral("um"), QStringLiteral("dois")}));

    setLogFile(m_file);
    reportError(QStringLiteral("disco cheio"));
    const QString reported = QStringLiteral("uManager - Save - Manager save : disco cheio");
    EXPECT_EQ(TMyException::instance().iLogString(), reported);
    EXPECT_EQ(logLines(m_file).mid(2, 4),
              (QStringList{QStringLiteral("10:00:00-Exception=Ocorreu uma exceção"),
                           QStringLiteral("um"), QStringLiteral("dois"), reported}));
}

TEST_F(ExceptionReporterTest, RegisterExceptionNamesTheStepAndTheCaughtError) {
    // Outside a catch, registerException logs only the trace with the current step. Inside a
    // catch, it appends the caught message after " : ".
    setTraceStep(QStringLiteral("IniWrite failure"));
    TMyException::instance().registerException();
    EXPECT_EQ(TMyException::instance().iLogString(),
              QStringLiteral("uManager - Save - IniWrite failure"));
    try {
        throw std::runtime_error("somente leitura");
    } catch (...) {
        TMyException::instance().registerException();
    }
    EXPECT_EQ(TMyException::instance().iLogString(),
              QStringLiteral("uManager - Save - IniWrite failure : somente leitura"));
}

// The worker thread sets its own trace, and the main thread's trace stays as SetUp left it.
TEST_F(ExceptionReporterTest, TraceContextBelongsToItsThread) {
    std::thread([] {
        setTrace(QStringLiteral("w"), QStringLiteral("w"), QStringLiteral("w"));
    }).join();
    EXPECT_EQ(traceText(QStringLiteral("m")), QStringLiteral("uManager - Save - Manager save : m"));
}

using ExceptionTerminateDeathTest = ExceptionReporterTest;

// The child installs the terminate handler and lets a worker thread's exception go uncaught. The
// handler must log it with that thread's trace before aborting, and the empty pattern accepts any
// output.
TEST_F(ExceptionTerminateDeathTest, UncaughtErrorIsLoggedBeforeAbort) {
    // A forked child (the default style) shares this test's log file.
    EXPECT_DEATH(
        {
            installTerminateHandler();
            std::thread([] {
                setTrace(QStringLiteral("uWorker"), QStringLiteral("Run"), QStringLiteral("loop"));
                throw std::out_of_range("índice");
            }).join();
        },
        "");
    // The child wrote into the shared file, so the parent sees its two entries after the death.
    EXPECT_EQ(entryCount(), 2);
    EXPECT_TRUE(logLines(m_file).contains(QStringLiteral(
        "uWorker:Run:loop:Valor excede o limite do tipo inteiro ao qual foi atribuída")));
}

} // namespace
