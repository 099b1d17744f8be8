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
void SetTrace(const QString &aUnit, const QString &aOperation, const QString &aStep);
void SetTraceStep(const QString &aStep);

// "{unit} - {operation} - {step} : {message}"
QString TraceText(const QString &aMessage);

// Reports an error caught by the current operation: TraceText(aMessage) through
// TMyException::SetiLogString.
void ReportError(const QString &aMessage);
