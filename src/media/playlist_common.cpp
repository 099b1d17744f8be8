#include "media/playlist_common.h"

#include "core/atomic_file.h"
#include "core/util_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%" and two hex digits become that byte; any other "%" stays as written.
QByteArray percentDecoded(const QByteArray &in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size()) {
            const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

// Control characters cannot stand in a line-based file: such an entry is skipped.
bool holdsControl(const QString &text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return true;
    }
    return false;
}

} // namespace

bool TKPLUCommon::readPL(const QString &fileName) {
    m_result.clear();
    m_origem.clear();
    m_error.clear();
    if (!QFileInfo::exists(fileName)) {
        if (readingSetsFlags())
            m_state.include(plsEmptyNoFile);
        return true;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("não foi possível ler %1 (%2)").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("não foi possível ler %1 (%2)").arg(fileName, file.errorString());
        return false;
    }
    readPLBytes(bytes, fileName);
    return true;
}

void TKPLUCommon::readPLBytes(const QByteArray &bytes, const QString &playlistPath) {
    const TDecodedText decoded = decodeText(bytes);
    m_encoding = decoded.encoding;
    m_fullFileName = playlistPath;
    m_result.clear();
    m_origem = splitLines(decoded.text);
    parse(decoded.text, QFileInfo(playlistPath).absolutePath());
    if (readingSetsFlags())
        m_state.include(m_result.isEmpty() ? plsEmptyWithFile : plsFullWithFile);
}

QByteArray TKPLUCommon::renderPL() {
    // An item holding a control character would break the lines; reading skips such entries.
    QStringList items;
    items.reserve(m_result.size());
    for (const QString &item : std::as_const(m_result))
        if (!holdsControl(item))
            items.append(item);
    m_origem = renderLines(items);
    return encodeText(joinLinesCrLf(m_origem), m_encoding);
}

bool TKPLUCommon::writePL() {
    m_error.clear();
    return writeFileAtomically(m_fullFileName, renderPL(), &m_error);
}

bool TKPLUCommon::plAdd(const QString &item) {
    if (isInList(item))
        return false;
    m_result.append(item);
    return true;
}

bool TKPLUCommon::isInList(const QString &item) const {
    return m_result.contains(item);
}

void TKPLUCommon::addRead(const QString &raw, const QString &folder) {
    const QString item = playlist_text::resolveItem(raw, folder);
    if (!item.isEmpty())
        m_result.append(item);
}

namespace playlist_text {

bool isWindowsAbsolute(const QString &path) {
    if (path.startsWith(QLatin1String("\\\\")))
        return true;
    return path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == u':' &&
           (path[2] == u'\\' || path[2] == u'/');
}

bool hasUrlScheme(const QString &text) {
    if (text.isEmpty() || !isAsciiLetter(text[0]))
        return false;
    qsizetype i = 1;
    while (i < text.size() && (isAsciiLetter(text[i]) || text[i].isDigit() || text[i] == u'+' ||
                               text[i] == u'-' || text[i] == u'.'))
        ++i;
    return i >= 2 && QStringView(text).mid(i).startsWith(u"://");
}

QString fileUriPath(const QString &uri) {
    if (!uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QString();
    QStringView rest = QStringView(uri).mid(5);
    if (rest.startsWith(u"///"))
        rest = rest.mid(2);
    else if (rest.startsWith(u"//localhost/", Qt::CaseInsensitive))
        rest = rest.mid(11);
    else
        return QString();
    const QByteArray bytes = percentDecoded(rest.toUtf8());
    QString path = bytes.isValidUtf8() ? QString::fromUtf8(bytes) : decodeMixed(bytes);
    // file:///C:/x names a Windows drive.
    if (path.size() >= 4 && path[0] == u'/' && isWindowsAbsolute(path.mid(1)))
        path.remove(0, 1);
    return path;
}

QString fileUri(const QString &absolutePath) {
    return QStringLiteral("file://") +
           QString::fromLatin1(QUrl::toPercentEncoding(absolutePath, QByteArrayLiteral("/")));
}

QString resolveItem(const QString &entry, const QString &folder) {
    const QString text = trimmedText(entry);
    if (text.isEmpty())
        return QString();
    QString item;
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        item = fileUriPath(text);
        if (item.isEmpty())
            item = text; // another host, or not a URI at all: kept as written
        else
            item = trimmedText(item);
    } else if (text.startsWith(u'/') || isWindowsAbsolute(text) || hasUrlScheme(text)) {
        item = text;
    } else {
        QString relative = text;
        relative.replace(u'\\', u'/');
        item = QDir::cleanPath(folder + u'/' + relative);
    }
    return holdsControl(item) ? QString() : item;
}

QString xmlEscape(const QString &text) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("&#%1;").arg(int(c.unicode()));
            else
                out += c;
        }
    }
    return out;
}

namespace {

// The character of one reference body ("amp", "#233", "#xE9"); 0 when it is none.
char32_t referenceChar(QStringView body) {
    if (body == u"amp")
        return U'&';
    if (body == u"lt")
        return U'<';
    if (body == u"gt")
        return U'>';
    if (body == u"quot")
        return U'"';
    if (body == u"apos")
        return U'\'';
    if (body.size() < 2 || body[0] != u'#')
        return 0;
    const bool hex = body[1] == u'x' || body[1] == u'X';
    const QStringView digits = body.mid(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return char32_t(code);
}

} // namespace

QString xmlUnescape(const QString &text) {
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            const qsizetype semi = text.indexOf(u';', i + 1);
            if (semi > i + 1 && semi - i <= 12) {
                // Plain ASCII names and digits only: toUInt would also take blanks and signs.
                const QStringView body = QStringView(text).mid(i + 1, semi - i - 1);
                const QStringView rest = body.startsWith(u'#') ? body.mid(1) : body;
                bool plain = !rest.isEmpty();
                for (QChar d : rest)
                    plain = plain && d.unicode() < 0x80 && d.isLetterOrNumber();
                const char32_t c = plain ? referenceChar(body) : 0;
                if (c != 0) {
                    out += QString::fromUcs4(&c, 1);
                    i = semi;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

QString itemTitle(const QString &path) {
    return joinNameParts(path);
}

} // namespace playlist_text
