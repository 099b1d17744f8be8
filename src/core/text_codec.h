#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text files of the program: a byte-order mark selects UTF-8 or UTF-16; without one the bytes are
// UTF-8 when valid, otherwise Windows-1252 (the Windows "ANSI" page the files come from). A file
// that mixes both (UTF-8 text with a few stray Windows-1252 bytes) reads its valid UTF-8 as UTF-8
// and only the invalid bytes as Windows-1252; it counts as UTF-8, and is written back so.
enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

struct TDecodedText {
    QString text;
    TTextEncoding encoding = TTextEncoding::Utf8;
};

TDecodedText decodeText(QByteArrayView bytes);
TTextEncoding detectEncoding(QByteArrayView bytes);
// As above; mixed tells whether the bytes, without a mark, mix UTF-8 and Windows-1252 (they are
// then Utf8, to be decoded with decodeMixed).
TTextEncoding detectEncoding(QByteArrayView bytes, bool *mixed);
// Length of the byte-order mark of encoding.
qsizetype markSize(TTextEncoding encoding);

// UTF-8 bytes to text, keeping a leading U+FEFF (the mark of a file is taken off before).
QString decodeUtf8(QByteArrayView bytes);

// Windows-1252 bytes to text (every byte maps to one character and back).
QString decode1252(QByteArrayView bytes);

// Valid UTF-8 sequences as UTF-8, every other byte as Windows-1252.
QString decodeMixed(QByteArrayView bytes);
// True when bytes hold at least one valid multi-byte UTF-8 sequence.
bool holdsUtf8Sequences(QByteArrayView bytes);

// Encodes text in encoding with its byte-order mark. Windows-1252 cannot hold every character,
// and its bytes can happen to form UTF-8 sequences (which would read as UTF-8): then the text is
// written as UTF-8 (which reads back as written) and encoding becomes Utf8.
QByteArray encodeText(QStringView text, TTextEncoding &encoding);

bool isRepresentableIn1252(QStringView text);

// Lines split at CR LF, LF or CR; a final line break does not make an empty last line.
QStringList splitLines(QStringView text);

// Joins lines, each followed by CR LF.
QString joinLinesCrLf(const QStringList &lines);

// Removes leading and trailing blanks and control characters (codes up to 32).
QStringView trimText(QStringView text);
inline QString trimmedText(QStringView text) {
    return trimText(text).toString();
}
