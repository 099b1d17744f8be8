#pragma once

// The playlist file layer: one class per format turns a playlist file into a list of media paths
// and back. TKPLUCommon holds what the four share.

#include "core/text_codec.h"
#include "media/playlist_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace playlist_text {
class TTextOut;
class TUtf8Out;
} // namespace playlist_text

class TKPLUCommon {
public:
    virtual ~TKPLUCommon() = default;

    // Reads a playlist file into result(). A missing file gives an empty list; false when the
    // file exists but cannot be read (error() says why).
    bool readPL(const QString &fileName);
    // The same on bytes already read; playlistPath is where relative items are resolved.
    void readPLBytes(const QByteArray &bytes, const QString &playlistPath);

    // The list in this format, encoded as the file was read (new lists: UTF-8, no mark).
    QByteArray renderPL();
    // Replaces fullFileName() with renderPL() atomically; false (error() says why) when it
    // could not, the old file then being intact.
    bool writePL();

    // Appends item unless the list already holds exactly it.
    bool plAdd(const QString &item);
    bool isInList(const QString &item) const;

    // The lines of the file, as read or as last rendered.
    const QStringList &origem() const;
    void setOrigem(const QStringList &lines);
    const QStringList &result() const { return m_result; }
    void setResult(const QStringList &items) { m_result = items; }
    const QString &fullFileName() const { return m_fullFileName; }
    void setFullFileName(const QString &fileName) { m_fullFileName = fileName; }
    TPlayListStateSet state() const { return m_state; }
    TTextEncoding encoding() const { return m_encoding; }
    void setEncoding(TTextEncoding encoding) { m_encoding = encoding; }
    const QString &error() const { return m_error; }

protected:
    // Whether reading sets the empty/full flags (RMP reading sets none).
    virtual bool readingSetsFlags() const { return true; }
    // Fills m_result from the decoded text; folder resolves relative items.
    virtual void parse(QStringView text, const QString &folder) = 0;
    // Whether parse takes each line on its own: the text may then come in pieces of whole lines.
    virtual bool parsesByLine() const { return false; }
    // The text of the file for items, each line ended by CR LF: as text, or straight as UTF-8
    // (the same text, without the whole-text conversion when the file is UTF-8).
    virtual void render(const QStringList &items, playlist_text::TTextOut &out) = 0;
    virtual void render(const QStringList &items, playlist_text::TUtf8Out &out) = 0;
    // parse over UTF-8 text without its mark, in pieces of whole lines.
    void parseUtf8(QByteArrayView body, const QString &folder);
    // Resolves and appends one raw item; skipped when empty or holding a control character.
    void addRead(QStringView raw, const QString &folder);
    // The same for an entry already made a string (shared when kept whole).
    void addRead(const QString &raw, const QString &folder);

    mutable QString m_text;            // the file's text as read or as last rendered
    mutable QByteArray m_pendingBytes; // bytes giving m_text when it is still to be made
    mutable QStringList m_origem;
    mutable bool m_origemSplit = true;
    QStringList m_result;
    QString m_fullFileName;
    TPlayListStateSet m_state;
    TTextEncoding m_encoding = TTextEncoding::Utf8;
    QString m_error;
};

// Item text rules shared by the formats.
namespace playlist_text {

// text.startsWith(ascii, Qt::CaseInsensitive), and text equal to ascii so; Qt's full case folding
// only where text holds a non-ASCII character (the common case needs none).
bool startsWithNoCase(QStringView text, QLatin1String ascii);
bool equalsNoCase(QStringView text, QLatin1String ascii);

// The item for one entry as written in a playlist in folder: file: URIs decoded; Windows
// absolute paths and other URLs as written; relative paths resolved against folder ("\" as
// "/", "." and ".." cleaned); blanks around trimmed. Empty when the entry is to be skipped.
// whole, when given, is entry's own string, shared instead of copied when kept as written.
QString resolveItem(QStringView entry, const QString &folder, const QString *whole = nullptr);
// The path of a file:///, file://localhost/ URI, fully percent-decoded (UTF-8 where valid,
// other bytes Windows-1252); empty when uri is not one.
QString fileUriPath(QStringView uri);
// A percent-encoded UTF-8 file:// URI for an absolute path.
QString fileUri(QStringView absolutePath);
void appendFileUri(QString &out, QStringView absolutePath);
bool isWindowsAbsolute(QStringView path);
// A scheme of two or more characters and "://" ("http://", "rtsp://"); drive letters are not.
bool hasUrlScheme(QStringView text);
// Holds a control character or half of a surrogate pair: no line-based file keeps it.
bool isUnwritable(QStringView text);
// & < > " ' and control characters as XML references.
QString xmlEscape(QStringView text);
void appendXmlEscaped(QString &out, QStringView text);
// Named and numeric references decoded; anything else ("&" alone) kept.
QString xmlUnescape(QStringView text);
// Index of the first character at or after from that set holds; -1 when none.
qsizetype indexOfAny(QStringView text, qsizetype from, QStringView set);
// Calls line(view) for each line of text, split as splitLines splits.
template <class F> void forEachLine(QStringView text, F line) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        const qsizetype end = indexOfAny(text, start, u"\r\n");
        if (end < 0) {
            line(text.sliced(start));
            return;
        }
        line(text.sliced(start, end - start));
        start = end + (text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n' ? 2 : 1);
    }
}
// The title written for an item or a playlist: the mini player's row rule.
QString itemTitle(const QString &path);
void appendItemTitle(QString &out, QStringView path);

// The writers render through one of these two, with the same calls.
class TTextOut {
public:
    explicit TTextOut(QString &out) : m_out(out) {}
    void ascii(QLatin1String text) { m_out += text; }
    void text(QStringView text) { m_out += text; }
    void number(qsizetype n) { m_out += QString::number(n); }
    void title(QStringView path) { appendItemTitle(m_out, path); }
    void fileUri(QStringView absolutePath) { appendFileUri(m_out, absolutePath); }
    void xmlEscaped(QStringView text) { appendXmlEscaped(m_out, text); }

private:
    QString &m_out;
};

// Appends UTF-8 exactly as QString::toUtf8 would give for the same text.
class TUtf8Out {
public:
    // Writes after what out holds, into its reserved room first.
    explicit TUtf8Out(QByteArray &out);
    // Cuts out to what was written.
    ~TUtf8Out();
    TUtf8Out(const TUtf8Out &) = delete;
    TUtf8Out &operator=(const TUtf8Out &) = delete;

    void ascii(QLatin1String text) {
        std::copy_n(text.data(), text.size(), room(text.size()));
        m_size += text.size();
    }
    void text(QStringView text);
    void number(qsizetype n);
    void title(QStringView path);
    void fileUri(QStringView absolutePath);
    void xmlEscaped(QStringView text);

private:
    char *room(qsizetype n) {
        if (m_size + n > m_out.size())
            m_out.resize(std::max(2 * m_out.size(), m_size + n));
        return m_out.data() + m_size;
    }

    QByteArray &m_out;
    qsizetype m_size;
};

} // namespace playlist_text
