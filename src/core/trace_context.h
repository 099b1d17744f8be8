#pragma once

#include <QString>

// Where the program is: unit, operation and step, set by each operation on entry so that an
// error report says where it happened. Overwritten by whatever ran last on the thread.
struct TTraceContext {
    QString unit;
    QString operation;
    QString step;
};

TTraceContext &traceContext();
void setTrace(const QString &unit, const QString &operation, const QString &step);
void setTraceStep(const QString &step);

// "{unit} - {operation} - {step} : {message}"
QString traceText(const QString &message);

// Reports an error caught by the current operation: traceText(message) through
// TMyException::setiLogString.
void reportError(const QString &message);
