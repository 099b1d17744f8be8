#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Carried by an entry; nothing depends on it.
enum TKillType { ktNone = 0, ktOneTime = 1, ktAlways = 2 };
// How a sample was matched to a list entry.
enum TSearchBy { tsByPid = 0, tsByPath = 1, tsByProcName = 2, tsBasic = 3 };

// The lowest memory of an entry before any sample.
inline constexpr qint64 kMemMinUnset = 9999999999LL;
// Separates the fields of PID-list and child-list items.
inline const QString kItemSep = QString(QChar(0x00C0));
// The program of a window whose process could not be read.
inline const QString kUnknownProgram = QStringLiteral("c:\\Desconhecido\\Desconhecido.j");

// A PID-list item: memory, separator, window title.
QString PidListItem(qint64 aMemory, const QString &aTitle);
// A child-list item: pid, memory, file name, folder, each followed by the separator.
QString ChildListItem(long aPid, qint64 aMemory, const QString &aExeName, const QString &aFolder);
// Field aIndex (from 1) of an item.
QString ItemField(const QString &aItem, int aIndex);

// One program row of a memory monitor list; also a raw sample before it is matched.
class TMemProcess {
public:
    TMemProcess();

    int FProcessIndex = 0;
    int FProcessLine = 0; // grid row (the header is row 0)
    long FProcessPid = 0;
    QString FProcessName; // the window title the entry was seen by
    QString FProcessPath; // folder, with its trailing separator
    QString FExeName;
    QString FProcessSizeMin, FProcessSizeMax, FProcessSizeAtu, FMemAcuStr;
    qint64 FMemAcu = 0;
    qint64 FMemMin = kMemMinUnset;
    qint64 FMemMax = 0;
    qint64 FMemAtu = 0;
    bool FAtivo = false;
    bool FKilled = false;
    TKillType FKillType = ktNone;
    QDateTime FTimeStart;
    bool FModified = false;
    QStringList FListPid;
    bool FIsChild = false;
    int FProcessChilds = 0;
    QStringList FProcessChildsList;

    // The current memory; it also moves the lowest (never to a zero sample) and the highest.
    void setMemAtu(qint64 aValue);
    void setMemMin(qint64 aValue);
    void setMemMax(qint64 aValue);
    void setMemAcu(qint64 aValue);
    // A full program path: folder and file name ("System Process" names the system itself).
    void setProcessPath(const QString &aFullPath);
    QString FullExeName() const { return FProcessPath + FExeName; }
    void ShowProperties() {}

private:
    void renewSizeTexts();
};
