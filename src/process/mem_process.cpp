/*
 * Builds and reads the separator-joined text items that entries keep for their titles and
 * children. It also keeps an entry's memory figures and their size texts in step.
 */
#include "process/mem_process.h"

#include "core/util_format.h"
#include "core/util_paths.h"

QString pidListItem(qint64 memory, const QString &title) {
    // An item is memory then title; itemField(item, 1) and itemField(item, 2) read them back.
    return QString::number(memory) + kItemSep + title;
}

// Every field, the last included, is followed by kItemSep, so splitting yields an empty fifth
// field.
QString childListItem(long pid, qint64 memory, const QString &exeName, const QString &folder) {
    return QString::number(pid) + kItemSep + QString::number(memory) + kItemSep + exeName +
           kItemSep + folder + kItemSep;
}

QString itemField(const QString &item, int index) {
    const QStringList fields = item.split(kItemSep);
    // Fields count from 1; 0 or a number past the last field gives an empty string.
    return index >= 1 && index <= fields.size() ? fields[index - 1] : QString();
}

TMemProcess::TMemProcess() : m_timeStart(QDateTime::currentDateTime()) {}

void TMemProcess::renewSizeTexts() {
    m_processSizeAtu = formatSize(m_memAtu);
    m_processSizeMin = formatSize(m_memMin);
    m_processSizeMax = formatSize(m_memMax);
}

void TMemProcess::setMemAtu(qint64 value) {
    // Modified means the value differs from the previous sample.
    m_modified = value != m_memAtu;
    m_memAtu = value;
    // A process never uses no memory: a zero sample is one that could not be read.
    if (value > 0 && value < kMemMinUnset && value < m_memMin)
        m_memMin = value;
    // A sample of 0 changes neither extreme; after 500 then 300, min is at most 300 and max at
    // least 500.
    if (value > 0 && value > m_memMax)
        m_memMax = value;
    renewSizeTexts();
}

void TMemProcess::setMemMin(qint64 value) {
    // Non-positive values never lower the minimum.
    if (value > 0 && value < m_memMin)
        m_memMin = value;
    m_processSizeMin = formatSize(m_memMin);
}

void TMemProcess::setMemMax(qint64 value) {
    if (value > m_memMax)
        m_memMax = value;
    m_processSizeMax = formatSize(m_memMax);
}

void TMemProcess::setMemAcu(qint64 value) {
    m_memAcu = value;
    m_memAcuStr = formatSize(value);
}

void TMemProcess::setProcessPath(const QString &fullPath) {
    // Paths naming the system process have no file to split: the path is kept whole, with
    // "Windows" as the program name.
    if (fullPath.contains(QStringLiteral("System Process"))) {
        m_processPath = fullPath;
        m_exeName = QStringLiteral("Windows");
        return;
    }
    m_exeName = fileNamePart(fullPath);
    m_processPath = folderPart(fullPath);
}
