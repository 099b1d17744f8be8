#pragma once

// What the playlist windows put behind their rows: one playlist file in a list of playlists,
// and one item of a playlist.

#include <QString>

class TKPLPlayLists {
public:
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &ext() const { return m_ext; }
    void setExt(const QString &ext) { m_ext = ext; }
    const QString &fullFileName() const { return m_fullFileName; }
    // Also sets name() to the file's title and ext() to its extension.
    void setFullFileName(const QString &fullFileName);
    bool isTemp() const { return m_isTemp; }
    void setIsTemp(bool isTemp) { m_isTemp = isTemp; }
    bool exist() const { return m_exist; }
    // Looks at the disk again.
    bool exists();

private:
    QString m_name = QStringLiteral("Teste");
    QString m_ext = QStringLiteral(".wpl");
    QString m_fullFileName;
    bool m_exist = false;
    bool m_isTemp = false;
};

class TKPLPlayListFile {
public:
    static constexpr int kCompactLength = 85;

    const QString &name() const { return m_name; }
    // The path of the item: also fullFileName(), nameCompact() (at most 85 characters), ext()
    // and exist().
    void setName(const QString &name);
    const QString &nameCompact() const { return m_nameCompact; }
    const QString &fullFileName() const { return m_fullFileName; }
    const QString &ext() const { return m_ext; }
    bool exist() const { return m_exist; }
    bool exists();

private:
    QString m_nameCompact;
    QString m_name = QStringLiteral("Teste");
    QString m_fullFileName;
    bool m_exist = false;
    QString m_ext = QStringLiteral(".wpl");
};
