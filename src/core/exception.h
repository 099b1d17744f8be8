#pragma once

#include <QMutex>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

// Kinds of error the application handler tells apart. Errors of our own carry one; standard
// C++ errors are mapped onto them (see errorInfoOf).
enum class TErrorKind {
    InvalidPointer,
    InvalidOperation,
    Abort,
    Convert,
    DivByZero,
    InOut,
    IntOverflow,
    InvalidCast,
    InvalidOp,
    OutOfMemory,
    Overflow,
    Range,
    Underflow,
    ZeroDivide,
    Argument,
    ArgumentOutOfRange,
    ArgumentNil,
    PathTooLong,
    NotSupported,
    DirectoryNotFound,
    FileNotFound,
    ListError,
    OSError,
    AssertionFailed,
    NotImplemented,
    VariantError,
    InvalidOpException,
    NoConstruct,
    Heap,
    External,
    MathError,
    Privilege,
    StackOverflow,
    ControlC,
    PropReadOnly,
    PropWriteOnly,
    AbstractError,
    IntfCastError,
    InvalidContainer,
    InvalidInsert,
    PackageError,
    Win32Error,
    SafecallException,
    Monitor,
    MonitorLock,
    NoMonitorSupport,
    ProgrammerNotFound,
    AccessViolation,
    Thread,
    Unknown,
};

// An error of our own with its kind; the message is in Portuguese where the user may see it.
class ENorvaError : public std::runtime_error {
public:
    ENorvaError(TErrorKind kind, const QString &message);
    TErrorKind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    TErrorKind m_kind;
};

// A value that does not convert to the wanted type.
class EConvertError : public ENorvaError {
public:
    explicit EConvertError(const QString &message) : ENorvaError(TErrorKind::Convert, message) {}
};

using TOnExceptionDO = std::function<void(const QString &)>;

// What the application handler does with one error kind.
// Normally: report, callback, report again. The pointer and invalid-operation rows report twice
// and only then call back; the access-violation and thread rows report nothing (callback only).
struct TExceptionCategory {
    QString text;              // the category text; empty when nothing is reported
    int reports = 2;           // reports through setiLogString (0 or 2)
    bool callbackLast = false; // callback after both reports
};

// The application handler's table, as a pure function of the kind and the error's texts.
TExceptionCategory exceptionCategory(TErrorKind kind, const QString &className,
                                     const QString &message);

// The kind, class name and message of a caught exception.
struct TErrorInfo {
    TErrorKind kind = TErrorKind::Unknown;
    QString className;
    QString message;
};
TErrorInfo errorInfoOf(std::exception_ptr error);

class TMyException {
public:
    static TMyException &instance();

    QString iLogString() const;
    // Stores Value, appends it to the pending log lines and writes the log entry
    // "Ocorreu uma exceção" with tag "Exception".
    void setiLogString(const QString &Value);
    // Reports the current trace context again: "{unit} - {operation} - {step}", followed by
    // " : " and the message of the exception being handled when called from a catch block.
    void registerException();
    // The handler for errors no operation caught.
    void appException(const TErrorInfo &E);
    void appException(std::exception_ptr E) { appException(errorInfoOf(E)); }

    TOnExceptionDO onExceptionHook;

private:
    mutable QMutex m_mutex; // reports may come from workers and the terminate handler
    QString m_logString;
};

// Routes errors that escape event handlers and std::terminate to TMyException::appException.
void installTerminateHandler();
