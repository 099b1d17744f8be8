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
QString pidListItem(qint64 memory, const QString &title);
// A child-list item: pid, memory, file name, folder, each followed by the separator.
QString childListItem(long pid, qint64 memory, const QString &exeName, const QString &folder);
// Field index (from 1) of an item.
QString itemField(const QString &item, int index);

// One program row of a memory monitor list; also a raw sample before it is matched.
class TMemProcess {
public:
    TMemProcess();

    int m_processIndex = 0;
    int m_processLine = 0; // grid row (the header is row 0)
    long m_processPid = 0;
    QString m_processName; // the window title the entry was seen by
    QString m_processPath; // folder, with its trailing separator
    QString m_exeName;
    QString m_processSizeMin, m_processSizeMax, m_processSizeAtu, m_memAcuStr;
    qint64 m_memAcu = 0;
    qint64 m_memMin = kMemMinUnset;
    qint64 m_memMax = 0;
    qint64 m_memAtu = 0;
    bool m_ativo = false;
    bool m_killed = false;
    TKillType m_killType = ktNone;
    QDateTime m_timeStart;
    bool m_modified = false;
    QStringList m_listPid;
    bool m_isChild = false;
    int m_processChilds = 0;
    QStringList m_processChildsList;

    // The current memory; it also moves the lowest (never to a zero sample) and the highest.
    void setMemAtu(qint64 value);
    void setMemMin(qint64 value);
    void setMemMax(qint64 value);
    void setMemAcu(qint64 value);
    // A full program path: folder and file name ("System Process" names the system itself).
    void setProcessPath(const QString &fullPath);
    QString fullExeName() const { return m_processPath + m_exeName; }
    void showProperties() {}

private:
    void renewSizeTexts();
};
