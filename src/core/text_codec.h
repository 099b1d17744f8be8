#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text files of the program: a byte-order mark selects UTF-8 or UTF-16; without one the bytes are
// UTF-8 when valid, otherwise Windows-1252 (the Windows "ANSI" page the files come from).
enum class TTextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

struct TDecodedText {
    QString text;
    TTextEncoding encoding = TTextEncoding::Utf8;
};

TDecodedText DecodeText(QByteArrayView aBytes);
TTextEncoding DetectEncoding(QByteArrayView aBytes);
// Length of the byte-order mark of aEncoding.
qsizetype MarkSize(TTextEncoding aEncoding);

// UTF-8 bytes to text, keeping a leading U+FEFF (the mark of a file is taken off before).
QString DecodeUtf8(QByteArrayView aBytes);

// Windows-1252 bytes to text (every byte maps to one character and back).
QString Decode1252(QByteArrayView aBytes);

// Encodes aText in aEncoding with its byte-order mark. Windows-1252 cannot hold every character,
// and its bytes can happen to form valid UTF-8: then the text is written as UTF-8 (which reads
// back as written) and aEncoding becomes Utf8.
QByteArray EncodeText(QStringView aText, TTextEncoding &aEncoding);

bool IsRepresentableIn1252(QStringView aText);

// Lines split at CR LF, LF or CR; a final line break does not make an empty last line.
QStringList SplitLines(QStringView aText);

// Joins lines, each followed by CR LF.
QString JoinLinesCrLf(const QStringList &aLines);

// Removes leading and trailing blanks and control characters (codes up to 32).
QStringView TrimText(QStringView aText);
inline QString TrimmedText(QStringView aText) { return TrimText(aText).toString(); }
