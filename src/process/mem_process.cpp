#include "process/mem_process.h"

#include "core/util_format.h"
#include "core/util_paths.h"

QString PidListItem(qint64 aMemory, const QString &aTitle) {
    return QString::number(aMemory) + kItemSep + aTitle;
}

QString ChildListItem(long aPid, qint64 aMemory, const QString &aExeName, const QString &aFolder) {
    return QString::number(aPid) + kItemSep + QString::number(aMemory) + kItemSep + aExeName +
           kItemSep + aFolder + kItemSep;
}

QString ItemField(const QString &aItem, int aIndex) {
    const QStringList fields = aItem.split(kItemSep);
    return aIndex >= 1 && aIndex <= fields.size() ? fields[aIndex - 1] : QString();
}

TMemProcess::TMemProcess() : FTimeStart(QDateTime::currentDateTime()) {}

void TMemProcess::renewSizeTexts() {
    FProcessSizeAtu = FormatSize(FMemAtu);
    FProcessSizeMin = FormatSize(FMemMin);
    FProcessSizeMax = FormatSize(FMemMax);
}

void TMemProcess::setMemAtu(qint64 aValue) {
    FModified = aValue != FMemAtu;
    FMemAtu = aValue;
    // A process never uses no memory: a zero sample is one that could not be read.
    if (aValue > 0 && aValue < kMemMinUnset && aValue < FMemMin)
        FMemMin = aValue;
    if (aValue > 0 && aValue > FMemMax)
        FMemMax = aValue;
    renewSizeTexts();
}

void TMemProcess::setMemMin(qint64 aValue) {
    if (aValue > 0 && aValue < FMemMin)
        FMemMin = aValue;
    FProcessSizeMin = FormatSize(FMemMin);
}

void TMemProcess::setMemMax(qint64 aValue) {
    if (aValue > FMemMax)
        FMemMax = aValue;
    FProcessSizeMax = FormatSize(FMemMax);
}

void TMemProcess::setMemAcu(qint64 aValue) {
    FMemAcu = aValue;
    FMemAcuStr = FormatSize(aValue);
}

void TMemProcess::setProcessPath(const QString &aFullPath) {
    if (aFullPath.contains(QStringLiteral("System Process"))) {
        FProcessPath = aFullPath;
        FExeName = QStringLiteral("Windows");
        return;
    }
    FExeName = FileNamePart(aFullPath);
    FProcessPath = FolderPart(aFullPath);
}
