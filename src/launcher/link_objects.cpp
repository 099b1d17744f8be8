/*
 * Describes the things the launcher lists. TFileInfoObj splits a path into folder, name, display
 * name and extension, plus a path relative to a base. It checks the disk with QFileInfo and, when
 * the path is not there, retries it below the base. parseDesktopEntry reads keys from the first
 * [Desktop Entry] group. desktopExecArguments splits Exec and expands its field codes into an
 * argument list, and desktopProgram resolves the program to run. TNewItem builds a TFileInfoObj
 * and marks .desktop Application entries as launchers, taking their Name as the display name; a
 * URL item keeps the URL and a short display text.
 */
#include "launcher/link_objects.h"

#include "core/file_classes.h"
#include "core/util_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Both separator kinds count, so Windows-style paths split the same way.
bool isSep(QChar c) {
    return c == u'/' || c == u'\\';
}

// At least one character stays, so "/" is kept while "a//" becomes "a".
QString withoutTrailingSep(QString text) {
    while (text.size() > 1 && isSep(text.back()))
        text.chop(1);
    return text;
}

qsizetype lastSep(const QString &path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSep(path[i]))
            return i;
    return -1;
}

// A name without a dot is its own display name (an empty one would make an empty header).
QString displayOf(const QString &name) {
    const QString noExt = fileNameNoExt(name);
    return noExt.isEmpty() ? name : noExt;
}

// For "/a/b/" the result is "b"; for "/" it is empty.
QString lastComponent(const QString &path) {
    const QString stripped = withoutTrailingSep(path);
    return stripped.mid(lastSep(stripped) + 1);
}

// path without base and its separator, only at the front.
QString relativeTo(const QString &path, const QString &base) {
    // The base must be followed by a separator: with base "/base/", "/base/x/y" gives "x/y", but
    // "/basex/y" is kept whole. A path equal to the base is also returned unchanged.
    const QString b = withoutTrailingSep(base);
    if (!b.isEmpty() && path.size() > b.size() && path.startsWith(b) && isSep(path[b.size()]))
        return withoutTrailingSep(path.mid(b.size() + 1));
    return withoutTrailingSep(path);
}

} // namespace

TFileInfoObj::TFileInfoObj(const QString &fullPath, const QString &pathBase)
    : m_pathBase(pathBase) {
    // A path with no separator at all is taken as a bare file name without asking the disk. Its
    // folder, relative path and base become kNoneText.
    const qsizetype sep = lastSep(fullPath);
    if (sep < 0) {
        m_isFile = true;
        m_path = kNoneText;
        m_onlyFileName = displayOf(fullPath);
        m_fileName = fullPath;
        m_fileExt = fileExtension(fullPath);
        m_fileExtStr = QStringLiteral("Arquivo ") + m_fileExt;
        m_fullPath = fullPath;
        m_relativePath = kNoneText;
        m_pathBase = kNoneText;
        m_imageIndex = 1;
        return;
    }
    // isSymLink looks at the link itself, while isFile and isDir follow it.
    const QFileInfo info(fullPath);
    m_isLink = info.isSymLink();
    m_isFile = info.isFile();
    m_isFolder = info.isDir();
    m_isExecutable = m_isFile && info.isExecutable();

    // Only a missing, non-link path with a real base is retried, so a relative path such as
    // docs/a.txt is looked up under the base. The original text stays in m_path and m_fileName.
    if (!info.exists() && !m_isLink && pathBase != kNoneText && !pathBase.isEmpty()) {
        const QString candidate = includeTrailing(pathBase, QStringLiteral("/")) + fullPath;
        const QFileInfo below(candidate);
        if (below.exists()) {
            m_isFile = below.isFile();
            m_isFolder = below.isDir();
            m_isExecutable = m_isFile && below.isExecutable();
            m_fullPath = m_isFolder ? withoutTrailingSep(candidate) : candidate;
            m_relativePath = relativeTo(candidate, pathBase);
            if (m_isFolder) {
                m_imageIndex = 0;
                m_path = withoutTrailingSep(fullPath);
                m_fileName = fullPath;
                m_onlyFileName = lastComponent(fullPath);
                m_fileExtStr = QStringLiteral("Folder");
            } else {
                m_imageIndex = 1;
                m_path = withoutTrailingSep(fullPath.left(sep));
                m_fileName = fullPath.mid(sep + 1);
                m_onlyFileName = displayOf(m_fileName);
                m_fileExt = fileExtension(m_fileName);
                m_fileExtStr = QStringLiteral("Arquivo ") + m_fileExt;
            }
            return;
        }
    }

    const QString stripped = withoutTrailingSep(fullPath);
    // Judged by the text when nothing is there: a path ending in a separator names a folder.
    const bool folder = m_isFolder || (!info.exists() && !m_isLink && sep == fullPath.size() - 1);
    m_path = folder ? stripped : withoutTrailingSep(fullPath.left(sep));
    m_fileName = fullPath.mid(sep + 1);
    m_onlyFileName = displayOf(m_fileName);
    m_fileExt = folder ? QString() : fileExtension(m_fileName);
    m_fileExtStr = QStringLiteral("Arquivo ") + m_fileExt;
    if (folder) {
        m_isFolder = true;
        m_imageIndex = 0;
        m_onlyFileName = lastComponent(m_path);
    } else if (m_isFile) {
        m_imageIndex = 1;
    }
    m_fullPath = folder ? stripped : fullPath;
    // Without a base the relative path is the literal "Unknow".
    m_relativePath = (pathBase != kNoneText && !pathBase.isEmpty())
                         ? relativeTo(m_fullPath, pathBase)
                         : QStringLiteral("Unknow");
}

// Asks the disk again now: a folder must still be a directory, and anything else must have been a
// file and still be one.
bool TFileInfoObj::isValid() const {
    const QFileInfo info(m_fullPath);
    return m_isFolder ? info.isDir() : (m_isFile && info.isFile());
}

// ---------------------------------------------------------------------------------------------

namespace {

// The string escapes of a desktop entry value: \s \n \t \r \\ (the Exec line's own quoting
// comes after).
QString unescapeValue(QStringView value) {
    // A trailing lone backslash is kept. "a\sb" gives "a b", while unknown escapes such as \" keep
    // their backslash for splitExec.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value[++i];
        switch (n.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default: // the Exec escapes (\" \$ \`) stay for the Exec splitter
            out += c;
            out += n;
        }
    }
    return out;
}

} // namespace

// Lines are trimmed, so CR LF files parse like LF ones. Keys match exactly and a later duplicate
// overwrites an earlier one. Lines without "=", or starting with it, are skipped. nullopt means no
// [Desktop Entry] group; an empty group still gives an entry with empty fields.
std::optional<TDesktopEntry> parseDesktopEntry(const QByteArray &bytes) {
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    bool inGroup = false;
    bool found = false;
    TDesktopEntry entry;
    QString name, namePt, namePtBr;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first "Desktop Entry" group counts.
            if (found && inGroup)
                break;
            // Parsing stops at the next group header after the first [Desktop Entry] group; groups
            // before it are skipped.
            inGroup = line == QLatin1String("[Desktop Entry]");
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescapeValue(QStringView(line).mid(eq + 1).trimmed());
        if (key == QLatin1String("Type"))
            entry.type = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == QLatin1String("Name[pt]"))
            namePt = value;
        else if (key == QLatin1String("Name[pt_BR]"))
            namePtBr = value;
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.tryExec = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Path"))
            entry.path = value;
        else if (key == QLatin1String("URL"))
            entry.url = value;
        else if (key == QLatin1String("Terminal"))
            entry.terminal = value == QLatin1String("true");
    }
    if (!found)
        return std::nullopt;
    // The localized name wins: pt_BR first, then pt, then plain Name.
    entry.name = !namePtBr.isEmpty() ? namePtBr : !namePt.isEmpty() ? namePt : name;
    return entry;
}

// The size limit is 1 MiB (1,048,576 bytes); a file that fails to open also gives nullopt.
std::optional<TDesktopEntry> readDesktopEntry(const QString &file) {
    QFile f(file);
    // Launchers are small; a huge file is not one.
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20))
        return std::nullopt;
    return parseDesktopEntry(f.readAll());
}

namespace {

// Quoted tokens are kept apart because desktopExecArguments expands field codes only outside
// quotes.
struct TExecToken {
    QString text;
    bool quoted = false;
};

// Blanks are space and tab. Inside quotes a backslash may only escape ", `, $ or \, and a closing
// quote must be followed by a blank or the end. An unquoted token may hold neither " nor \. For
// example, prog "a b" %f gives three tokens, while prog a"b" and "a"b fail, as does a line of
// blanks.
std::optional<QList<TExecToken>> splitExec(QStringView exec) {
    QList<TExecToken> tokens;
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        while (i < n && (exec[i] == u' ' || exec[i] == u'\t'))
            ++i;
        if (i == n)
            break;
        TExecToken token;
        if (exec[i] == u'"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = exec[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                if (c == u'\\') {
                    if (i == n)
                        return std::nullopt;
                    const QChar e = exec[i++];
                    if (e != u'"' && e != u'`' && e != u'$' && e != u'\\')
                        return std::nullopt;
                    token.text += e;
                    continue;
                }
                token.text += c;
            }
            // A quoted argument is whole: it ends where a blank or the line does.
            if (!closed || (i < n && exec[i] != u' ' && exec[i] != u'\t'))
                return std::nullopt;
        } else {
            while (i < n && exec[i] != u' ' && exec[i] != u'\t') {
                const QChar c = exec[i++];
                if (c == u'"' || c == u'\\')
                    return std::nullopt;
                token.text += c;
            }
        }
        tokens.append(token);
    }
    if (tokens.isEmpty())
        return std::nullopt;
    return tokens;
}

} // namespace

// %i becomes "--icon" and the icon as two arguments, or nothing without an icon. Inside unquoted
// tokens %c is the name, %k the file and %% a percent sign, and other codes vanish. A token made
// only of vanished codes, like %f, is dropped. With name Foo, app --name=%c %U gives ["app",
// "--name=Foo"]. Exec "%f" alone leaves no program and fails.
std::optional<QStringList> desktopExecArguments(const TDesktopEntry &entry, const QString &file) {
    const auto tokens = splitExec(entry.exec);
    if (!tokens)
        return std::nullopt;
    QStringList args;
    for (const TExecToken &token : *tokens) {
        if (token.quoted) {
            args << QString(token.text).replace(QStringLiteral("%%"), QStringLiteral("%"));
            continue;
        }
        const QString &t = token.text;
        if (t == QLatin1String("%i")) {
            if (!entry.icon.isEmpty())
                args << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString out;
        bool hadCode = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] != u'%' || i + 1 == t.size()) {
                out += t[i];
                continue;
            }
            const QChar code = t[++i];
            hadCode = true;
            if (code == u'%')
                out += u'%';
            else if (code == u'c')
                out += entry.name;
            else if (code == u'k')
                out += file;
            // Every other code (%f %F %u %U and the deprecated ones) stands for nothing here.
        }
        if (!out.isEmpty() || !hadCode)
            args << out;
    }
    if (args.isEmpty() || args.first().isEmpty())
        return std::nullopt;
    return args;
}

namespace {

// A program given with a "/" must be an absolute, executable file, so "./x" resolves to empty. A
// bare name is searched on the executable search path.
QString resolveProgram(const QString &program) {
    if (program.isEmpty())
        return {};
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isAbsolute() && info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

// A set TryExec that does not resolve hides the entry, whatever Exec holds.
QString desktopProgram(const TDesktopEntry &entry, const QStringList &arguments) {
    if (!entry.tryExec.isEmpty() && resolveProgram(entry.tryExec).isEmpty())
        return {};
    return arguments.isEmpty() ? QString() : resolveProgram(arguments.first());
}

// Text without "//" is shown as written. Otherwise anything up to the last "@" of the host is
// dropped, so user information does not show.
QString urlDisplayText(const QString &url) {
    if (!url.contains(QStringLiteral("//")))
        return url;
    const QString host = urlHost(url);
    return host.mid(host.lastIndexOf(u'@') + 1);
}

// ---------------------------------------------------------------------------------------------

TNewItem::TNewItem(const QString &fullPath, const QString &pathBase)
    : m_fileUtil(std::make_unique<TFileInfoObj>(fullPath, pathBase)) {
    const TFileInfoObj &f = *m_fileUtil;
    m_isFolder = f.isFolder();
    m_isFile = f.isFile();
    m_isImage = isPictureFile(fullPath);
    m_isVideo = isVideoFile(fullPath);
    m_isAudio = isAudioFile(fullPath);
    // A bare name has m_path kNoneText, so only a path with a separator is read. Only Type
    // "Application" makes a launcher, and its Name, when not empty, replaces the shown name.
    if (m_isFile && f.fileExt().compare(QLatin1String(".desktop"), Qt::CaseInsensitive) == 0 &&
        f.path() != kNoneText) {
        if (const auto entry = readDesktopEntry(f.fullPath());
            entry && entry->type == QLatin1String("Application")) {
            m_isLauncher = true;
            if (!entry->name.isEmpty())
                m_fileUtil->setDisplayName(entry->name);
        }
    }
    // The .exe test goes by extension alone, so it holds for a path that is missing on disk too.
    m_isProg = f.fileExt().compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0 ||
               f.isExecutable() || m_isLauncher;
    m_gerenciavel = m_isImage || m_isVideo || m_isAudio || m_isFolder || m_isFile;
}

TNewItem::TNewItem(const QString &url, bool isUrl)
    : m_displayUrl(urlDisplayText(url)), m_url(url), m_isUrl(isUrl) {}
