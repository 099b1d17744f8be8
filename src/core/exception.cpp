/*
 * Turns caught C++ errors into the kinds, category texts and log reports of the application error
 * handler. errorInfoOf rethrows an exception_ptr to map standard exceptions onto TErrorKind and to
 * extract a demangled class name and message. exceptionCategory then picks the Portuguese text and
 * the report pattern for that kind. The singleton TMyException keeps the last report string under
 * a mutex, forwards each report to the log, and in appException combines the trace context, the
 * category and the optional hook. installTerminateHandler makes std::terminate run the same path
 * once before aborting.
 */
#include "core/exception.h"

#include "core/log.h"
#include "core/trace_context.h"

#include <QMutexLocker>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <ios>
#include <memory>
#include <new>
#include <system_error>
#include <typeinfo>

ENorvaError::ENorvaError(TErrorKind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind) {}

namespace {

// Returns the readable form of a mangled type name; __cxa_demangle allocates its result with
// malloc, hence std::free as the deleter. When demangling fails (status not 0) the raw name is
// returned unchanged, and a null name gives an empty string.
QString demangled(const char *name) {
    if (!name)
        return QString();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : name);
}

// The class name comes from the dynamic type, so an error caught through a base reference still
// reports its most derived class.
TErrorInfo info(TErrorKind kind, const std::exception &error) {
    return {kind, demangled(typeid(error).name()), QString::fromUtf8(error.what())};
}

// Fixed text per kind for the ordinary rows; an empty result tells exceptionCategory that the kind
// needs its own handling or is unknown.
QString kindText(TErrorKind kind) {
    switch (kind) {
    case TErrorKind::Abort:
        return QStringLiteral("Abort exception.");
    case TErrorKind::Convert:
        return QStringLiteral("Erro de Conversão de tipos.");
    case TErrorKind::DivByZero:
        return QStringLiteral("Divisão por zero.");
    case TErrorKind::InOut:
        return QStringLiteral("Erro de entrada e saída.");
    case TErrorKind::IntOverflow:
        return QStringLiteral("Overflow em inteiro.");
    case TErrorKind::InvalidCast:
        return QStringLiteral("TypeCast inválido.");
    case TErrorKind::InvalidOp:
        return QStringLiteral("Operação de ponto flutuante inválida.");
    case TErrorKind::OutOfMemory:
        return QStringLiteral("Memória insuficiente.");
    case TErrorKind::Overflow:
        return QStringLiteral("Resultado de um cálculo com número real excedeu o limite.");
    case TErrorKind::Range:
        return QStringLiteral("Valor excede o limite do tipo inteiro ao qual foi atribuída");
    case TErrorKind::Underflow:
        return QStringLiteral("Resultado de um cálculo com número real é menor que a faixa válida");
    case TErrorKind::VariantError:
        return QStringLiteral("Erro em operação com variant");
    case TErrorKind::ZeroDivide:
        return QStringLiteral("Divisão de real por zero");
    case TErrorKind::Argument:
        return QStringLiteral("Erro de argumento.");
    case TErrorKind::ArgumentOutOfRange:
        return QStringLiteral("Erro de argumento Limite fora do permitido.");
    case TErrorKind::ArgumentNil:
        return QStringLiteral("Argumento nulo não permitido");
    case TErrorKind::PathTooLong:
        return QStringLiteral("Caminho muito longo.");
    case TErrorKind::NotSupported:
        return QStringLiteral("Não suportado.");
    case TErrorKind::DirectoryNotFound:
        return QStringLiteral("Pasta não encontrada");
    case TErrorKind::FileNotFound:
        return QStringLiteral("Arquivo não encontrado");
    case TErrorKind::ListError:
        return QStringLiteral("Erro de listagem.");
    case TErrorKind::InvalidOpException:
        return QStringLiteral("Operação inválida.");
    case TErrorKind::NoConstruct:
        return QStringLiteral("Sem construtor.");
    case TErrorKind::Heap:
        return QStringLiteral("Erro no heap.");
    case TErrorKind::External:
        return QStringLiteral("Erro externo.");
    case TErrorKind::MathError:
        return QStringLiteral("Erro de comparação.");
    case TErrorKind::Privilege:
        return QStringLiteral("Privilégio requerido.");
    case TErrorKind::StackOverflow:
        return QStringLiteral("Stack Overflow.");
    case TErrorKind::ControlC:
        return QStringLiteral("Erro de Controle.");
    case TErrorKind::PropReadOnly:
        return QStringLiteral("Erro de leitura de propriedade.");
    case TErrorKind::PropWriteOnly:
        return QStringLiteral("Erro de escrita em propiedade.");
    case TErrorKind::AssertionFailed:
        return QStringLiteral("Assertion Falhou.");
    case TErrorKind::AbstractError:
        return QStringLiteral("Erro abstrato.");
    case TErrorKind::IntfCastError:
        return QStringLiteral("IntF Cast Error.");
    case TErrorKind::InvalidContainer:
        return QStringLiteral("Container inválido.");
    case TErrorKind::InvalidInsert:
        return QStringLiteral("Inserção inválida.");
    case TErrorKind::PackageError:
        return QStringLiteral("Erro de Pacote.");
    case TErrorKind::OSError:
        return QStringLiteral("Erro do Sistem Operacional.");
    case TErrorKind::Win32Error:
        return QStringLiteral("Erro em Win32.");
    case TErrorKind::SafecallException:
        return QStringLiteral("SafeCall Error.");
    case TErrorKind::Monitor:
        return QStringLiteral("Monitor Error.");
    case TErrorKind::MonitorLock:
        return QStringLiteral("Erro de trancamento de Monitor.");
    case TErrorKind::NoMonitorSupport:
        return QStringLiteral("Monitor não suportado.");
    case TErrorKind::ProgrammerNotFound:
        return QStringLiteral("Programmer não encontrado.");
    case TErrorKind::NotImplemented:
        return QStringLiteral("Não implementado.");
    // The rows with their own handling, and the unknown kinds.
    case TErrorKind::InvalidPointer:
    case TErrorKind::InvalidOperation:
    case TErrorKind::AccessViolation:
    case TErrorKind::Thread:
    case TErrorKind::Unknown:
        break;
    }
    return QString();
}

} // namespace

// The checks run in a fixed order and the first match wins. A message equal to "invalid pointer
// operation" in any letter case takes the pointer row whatever the kind; next come the two special
// kinds, then any kind with fixed text. Only when no text applies does the thread or
// access-violation test run, so a Convert error whose message mentions the thread error still gets
// the conversion text.
TExceptionCategory exceptionCategory(TErrorKind kind, const QString &className,
                                     const QString &message) {
    if (message.toUpper() == QLatin1String("INVALID POINTER OPERATION"))
        return {QStringLiteral("Operação de ponteiro inválida."), 2, true};
    // Example: message "x" gives "Operação inválida.x", appended with no separator.
    if (kind == TErrorKind::InvalidOperation)
        return {QStringLiteral("Operação inválida.") + message, 2, true};
    if (kind == TErrorKind::InvalidPointer)
        return {QStringLiteral("Erro de Ponteiro."), 2, true};

    const QString text = kindText(kind);
    if (!text.isEmpty())
        return {text, 2, false};

    // These rows are silent: reports 0 makes appException call only the hook.
    if (message.contains(QStringLiteral("Thread Error: Identificador inválido")) ||
        kind == TErrorKind::AccessViolation || kind == TErrorKind::Thread)
        return {QString(), 0, false};

    // Example: kind Unknown, class "std::runtime_error", message "boom" gives "Exceção
    // desconhecida. ClassType:std::runtime_error Mess: boom".
    return {QStringLiteral("Exceção desconhecida. ClassType:") + className +
                QStringLiteral(" Mess: ") + message,
            2, false};
}

// An empty pointer gives the default info (Unknown, empty texts). Otherwise the error is rethrown
// and caught by the first matching clause; since clauses are tried in order, each derived type
// must stand above its base or the base would take it.
TErrorInfo errorInfoOf(std::exception_ptr error) {
    if (!error)
        return {};
    // Derived classes before their bases: ios_base::failure and filesystem_error are
    // system_errors, out_of_range and the like are logic_errors.
    try {
        std::rethrow_exception(error);
    } catch (const ENorvaError &e) {
        // ENorvaError is a runtime_error, so it comes first to keep its own kind instead of a
        // standard mapping.
        return info(e.kind(), e);
    } catch (const std::bad_alloc &e) {
        return info(TErrorKind::OutOfMemory, e);
    } catch (const std::ios_base::failure &e) {
        return info(TErrorKind::InOut, e);
    } catch (const std::filesystem::filesystem_error &e) {
        // A failed file operation is an input/output error, not an OS failure: the main window
        // ends the program on OS errors, and a missing or locked file must not do that.
        return info(TErrorKind::InOut, e);
    } catch (const std::system_error &e) {
        return info(TErrorKind::OSError, e);
    } catch (const std::out_of_range &e) {
        return info(TErrorKind::Range, e);
    } catch (const std::invalid_argument &e) {
        return info(TErrorKind::Argument, e);
    } catch (const std::length_error &e) {
        return info(TErrorKind::Range, e);
    } catch (const std::domain_error &e) {
        return info(TErrorKind::InvalidOp, e);
    } catch (const std::overflow_error &e) {
        return info(TErrorKind::Overflow, e);
    } catch (const std::underflow_error &e) {
        return info(TErrorKind::Underflow, e);
    } catch (const std::range_error &e) {
        return info(TErrorKind::Range, e);
    } catch (const std::bad_cast &e) {
        return info(TErrorKind::InvalidCast, e);
    } catch (const std::exception &e) {
        return info(TErrorKind::Unknown, e);
    } catch (...) {
        // Not a std::exception (a thrown int, a foreign type): only its type is known.
        const std::type_info *type = abi::__cxa_current_exception_type();
        return {TErrorKind::Unknown, demangled(type ? type->name() : nullptr), QString()};
    }
}

// A function-local static: built on first use, with its initialisation run once even when threads
// race, and shared by the terminate handler and every caller.
TMyException &TMyException::instance() {
    static TMyException reporter;
    return reporter;
}

QString TMyException::iLogString() const {
    QMutexLocker lock(&m_mutex);
    return m_logString;
}

// The lock covers only the assignment; addLog and writeLog run after it is released. Each call
// both queues Value and passes all pending lines to writeLog.
void TMyException::setiLogString(const QString &Value) {
    {
        QMutexLocker lock(&m_mutex);
        m_logString = Value;
    }
    addLog(Value);
    const QString file = logFile();
    // Without a log file yet (early start-up) the text waits among the pending lines; a file
    // that cannot be written keeps them too.
    if (!file.isEmpty())
        writeLog(QStringLiteral("Ocorreu uma exceção"), pendingLogLines(), file,
                 QStringLiteral("Exception"));
}

// The three trace fields are joined even when empty; the error message is added only while an
// exception is being handled, since current_exception is null otherwise.
void TMyException::registerException() {
    const TTraceContext &trace = traceContext();
    QString text =
        trace.unit + QStringLiteral(" - ") + trace.operation + QStringLiteral(" - ") + trace.step;
    if (std::current_exception()) {
        const TErrorInfo info = errorInfoOf(std::current_exception());
        text += QStringLiteral(" : ") + info.message;
    }
    setiLogString(text);
}

// The category decides the sequence. With reports 0 only the hook runs. Otherwise a first report
// joins unit, operation, step and category text with ':', and the same stored string is reported a
// second time, either before the hook (callbackLast) or after it.
void TMyException::appException(const TErrorInfo &E) {
    const TExceptionCategory category = exceptionCategory(E.kind, E.className, E.message);
    // The hook receives whatever string is stored at the moment it runs, so its argument depends
    // on where in the sequence it is called.
    const auto callBack = [this] {
        if (!onExceptionHook)
            return;
        // The handler is the last stop: an error inside the callback must not escape it.
        try {
            onExceptionHook(iLogString());
        } catch (...) {
            qWarning("Norva: the exception callback failed");
        }
    };

    if (category.reports == 0) {
        callBack();
        return;
    }

    const TTraceContext &trace = traceContext();
    setiLogString(trace.unit + QLatin1Char(':') + trace.operation + QLatin1Char(':') + trace.step +
                  QLatin1Char(':') + category.text);
    if (category.callbackLast) {
        // Re-reports the stored string unchanged, so the log gets the same entry twice.
        setiLogString(iLogString());
        callBack();
    } else {
        callBack();
        setiLogString(iLogString());
    }
}

namespace {

// Shared by every thread: only the first entry into terminateHandler reports; any later or nested
// entry goes straight to abort.
std::atomic_flag gTerminating = ATOMIC_FLAG_INIT;

[[noreturn]] void terminateHandler() {
    // A second terminate (from inside the report) goes straight to abort.
    if (!gTerminating.test_and_set()) {
        // Without an active exception (terminate called directly) there is nothing to report.
        // Errors thrown by the report itself are swallowed so that abort is still reached.
        if (std::exception_ptr error = std::current_exception()) {
            try {
                TMyException::instance().appException(error);
            } catch (...) {
            }
        }
    }
    std::abort();
}

} // namespace

// Replaces the process-wide std::terminate handler; the previous one is neither kept nor chained.
void installTerminateHandler() {
    std::set_terminate(terminateHandler);
}
