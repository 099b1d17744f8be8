#include "core/trace_context.h"

#include "core/exception.h"

namespace {
// Per thread, so a worker's report never names the step another thread is in.
thread_local TTraceContext tContext;
} // namespace

TTraceContext &traceContext() {
    return tContext;
}

void setTrace(const QString &unit, const QString &operation, const QString &step) {
    tContext.unit = unit;
    tContext.operation = operation;
    tContext.step = step;
}

void setTraceStep(const QString &step) {
    tContext.step = step;
}

QString traceText(const QString &message) {
    return tContext.unit + QStringLiteral(" - ") + tContext.operation + QStringLiteral(" - ") +
           tContext.step + QStringLiteral(" : ") + message;
}

void reportError(const QString &message) {
    TMyException::instance().setiLogString(traceText(message));
}
