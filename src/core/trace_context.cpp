#include "core/trace_context.h"

#include "core/exception.h"

namespace {
// Per thread, so a worker's report never names the step another thread is in.
thread_local TTraceContext tContext;
} // namespace

TTraceContext &TraceContext() {
    return tContext;
}

void SetTrace(const QString &aUnit, const QString &aOperation, const QString &aStep) {
    tContext.unit = aUnit;
    tContext.operation = aOperation;
    tContext.step = aStep;
}

void SetTraceStep(const QString &aStep) {
    tContext.step = aStep;
}

QString TraceText(const QString &aMessage) {
    return tContext.unit + QStringLiteral(" - ") + tContext.operation + QStringLiteral(" - ") +
           tContext.step + QStringLiteral(" : ") + aMessage;
}

void ReportError(const QString &aMessage) {
    TMyException::instance().SetiLogString(TraceText(aMessage));
}
