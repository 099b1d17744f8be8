#pragma once

// Link objects: one file, folder or URL as every launcher list shows it. Built once in the
// constructor; nothing touches the disk afterwards except isValid().

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

inline const QString kNoneText = QStringLiteral("None");

// A parsed file or folder path.
class TFileInfoObj {
public:
    // pathBase "None" means no base folder.
    TFileInfoObj(const QString &fullPath, const QString &pathBase);

    const QString &displayName() const { return m_onlyFileName; }
    void setDisplayName(const QString &name) { m_onlyFileName = name; }
    const QString &path() const { return m_path; }
    const QString &fileName() const { return m_fileName; }
    const QString &fileExt() const { return m_fileExt; }
    const QString &fileExtStr() const { return m_fileExtStr; }
    bool isFile() const { return m_isFile; }
    bool isFolder() const { return m_isFolder; }
    const QString &fullPath() const { return m_fullPath; }
    const QString &pathBase() const { return m_pathBase; }
    const QString &relativePath() const { return m_relativePath; }
    void setRelativePath(const QString &path) { m_relativePath = path; }
    int imageIndex() const { return m_imageIndex; }
    // A symbolic link, judged by its target; a dangling one is neither a file nor a folder.
    bool isLink() const { return m_isLink; }
    // A file that may be run.
    bool isExecutable() const { return m_isExecutable; }

    // The file (for a file) or folder (for a folder) exists at fullPath now.
    bool isValid() const;

private:
    QString m_path;
    QString m_onlyFileName;
    QString m_fileName;
    QString m_fileExt;
    QString m_fileExtStr;
    bool m_isFile = false;
    bool m_isFolder = false;
    bool m_isLink = false;
    bool m_isExecutable = false;
    QString m_fullPath;
    QString m_relativePath;
    QString m_pathBase;
    int m_imageIndex = 0;
};

// What a ".desktop" file says about itself (the "Desktop Entry" group).
struct TDesktopEntry {
    QString type;
    QString name; // Name[pt_BR], else Name[pt], else Name
    QString exec;
    QString tryExec;
    QString icon;
    QString path;
    QString url;
    bool terminal = false;
};

// Reads the "Desktop Entry" group of a ".desktop" file's bytes; nullopt when there is none.
std::optional<TDesktopEntry> parseDesktopEntry(const QByteArray &bytes);
std::optional<TDesktopEntry> readDesktopEntry(const QString &file);

// Exec split by its quoting rules, field codes expanded (%f %F %u %U dropped, %i "--icon" Icon,
// %c the name, %k file, %% "%"); nullopt for bad quoting or an empty line.
std::optional<QStringList> desktopExecArguments(const TDesktopEntry &entry, const QString &file);

// A launcher's program resolved: absolute and executable, or empty when it is missing (as is
// the program named by TryExec when that is set).
QString desktopProgram(const TDesktopEntry &entry, const QStringList &arguments);

// The text a URL link shows: the host part, user information ("user:password@") left out.
QString urlDisplayText(const QString &url);

// One link, to a file, a folder or a URL.
class TNewItem {
public:
    // A file or folder link.
    TNewItem(const QString &fullPath, const QString &pathBase);
    // A URL link.
    TNewItem(const QString &url, bool isUrl);

    const QString &displayUrl() const { return m_displayUrl; }
    void setDisplayUrl(const QString &text) { m_displayUrl = text; }
    const QString &url() const { return m_url; }
    bool isUrl() const { return m_isUrl; }
    TFileInfoObj *fileUtil() const { return m_fileUtil.get(); }
    bool isCapa() const { return m_isCapa; }
    void setCapa(bool value) { m_isCapa = value; }
    bool isImage() const { return m_isImage; }
    bool isFolder() const { return m_isFolder; }
    bool isFile() const { return m_isFile; }
    bool isVideo() const { return m_isVideo; }
    bool isAudio() const { return m_isAudio; }
    // ".exe", an executable file, or a launcher.
    bool isProg() const { return m_isProg; }
    // A ".desktop" file of Type=Application.
    bool isLauncher() const { return m_isLauncher; }
    bool isLink() const { return m_fileUtil && m_fileUtil->isLink(); }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }
    bool gerenciavel() const { return m_gerenciavel; }

private:
    std::unique_ptr<TFileInfoObj> m_fileUtil;
    bool m_isImage = false;
    bool m_isVideo = false;
    bool m_isAudio = false;
    bool m_isCapa = false;
    bool m_isProg = false;
    bool m_isLauncher = false;
    bool m_isFolder = false;
    bool m_isFile = false;
    bool m_gerenciavel = false;
    bool m_deleted = false;
    QString m_displayUrl;
    QString m_url;
    bool m_isUrl = false;
};
