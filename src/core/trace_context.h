#pragma once

#include <QString>

// Where the program is: unit, operation and step, set by each operation on entry so that an
// error report says where it happened. Overwritten by whatever ran last on the thread.
struct TTraceContext {
    QString unit;
    QString operation;
    QString step;
};

TTraceContext &TraceContext();
void SetTrace(const QString &unit, const QString &operation, const QString &step);
void SetTraceStep(const QString &step);

// "{unit} - {operation} - {step} : {message}"
QString TraceText(const QString &message);

// Reports an error caught by the current operation: TraceText(message) through
// TMyException::SetiLogString.
void ReportError(const QString &message);
