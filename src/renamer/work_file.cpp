/*
 * Converts renamer work files between bytes and grid content. renderWorkFile turns headers, column
 * widths and cell rows into the text format, and parseWorkFile reads that text back, skipping bad
 * lines. Before writing, every cell including the headers goes through needsLossless, and one hit
 * switches the whole file from the old CR/LF substitution to the backslash escape, so a file uses
 * only one scheme, named on its first line. saveWorkFile and loadWorkFile connect these to a grid
 * model and a file on disk. isValidUtf8 serves the escape choice, the format check and the
 * code-page fallback on reading.
 */
#include "renamer/work_file.h"

#include "core/atomic_file.h"
#include "core/log.h"
#include "core/text_codec.h"
#include "renamer/rename_grid.h"

#include <QFile>

namespace {

// The UTF-8 byte-order mark is written first. On reading, it also marks the file as UTF-8 without
// a validity check.
const QByteArray kBom("\xEF\xBB\xBF");

// A tab or a character 8 would read back as CR or LF under unescapeOld. Characters 1, NUL and
// invalid UTF-8 also force the backslash escape.
bool needsLossless(const QByteArray &cell) {
    for (const char c : cell)
        if (c == '\t' || c == '\x08' || c == '\x01' || c == '\0')
            return true;
    return !isValidUtf8(cell);
}

// The old escape, also for a line feed without a carriage return (a raw one split the line).
QByteArray escapeOld(const QByteArray &cell) {
    // Cells without a line break come back unchanged. Example: a, CR, LF, b becomes a, tab,
    // character 8, b, which keeps the record on one line.
    if (!cell.contains('\r') && !cell.contains('\n'))
        return cell;
    QByteArray out = cell;
    out.replace('\r', '\t').replace('\n', '\x08');
    return out;
}

// Reverses escapeOld and runs on every cell of an old-format file. This is why needsLossless sends
// any tab or character 8 to the other escape.
QByteArray unescapeOld(const QByteArray &text) {
    QByteArray out = text;
    return out.replace('\t', '\r').replace('\x08', '\n');
}

// Surrounding spaces are allowed, so " 12 " gives 12. Any other non-numeric text returns false.
bool toInt(const QByteArray &text, int &value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Only these two columns get the backslash-to-slash conversion that parseWorkFile applies to old
// files.
bool isFolderHeader(const QString &header) {
    return header == kColOldFolder || header == kColNewFolder;
}

} // namespace

// Strict check: overlong forms, surrogates D800 to DFFF, values above 10FFFF and truncated
// sequences all fail. Example: C0 80 decodes to 0, which is below the two-byte minimum of 80, so
// it is rejected. ED A0 80 decodes to D800 and is rejected as a surrogate.
bool isValidUtf8(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        unsigned int min = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            // Lead bytes F5 to F7 pass this test, but their values exceed 10FFFF and fail further
            // down.
            more = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            // A continuation byte missing at the end of the data counts as invalid, so the index
            // never reads past n.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// Backslash, tab, LF and CR are escaped by name. Other control bytes and 7F become \xHH. Bytes
// from 80 up become \xHH only when the whole array is not valid UTF-8, so valid multibyte
// characters stay readable. Example: the single byte E9 gives \xE9, while the UTF-8 pair C3 A9
// stays as it is.
QByteArray escapeBytes(const QByteArray &bytes) {
    static const char hex[] = "0123456789ABCDEF";
    // Most names need nothing escaped: they are returned as they are, without a copy.
    bool plain = true;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b >= 0x7F || ch == '\\') {
            plain = false;
            break;
        }
    }
    if (plain)
        return bytes;
    // This is decided once for the whole array: one bad byte makes every high byte come out as
    // \xHH, including those of valid sequences.
    const bool utf8 = isValidUtf8(bytes);
    QByteArray out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\t')
            out += "\\t";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else if (b < 0x20 || b == 0x7F || (b >= 0x80 && !utf8)) {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Reverses escapeBytes. out is cleared first and holds the partial result when false is returned.
// Hex digits of either case are accepted, so \xe9 and \xE9 both give byte E9.
bool unescapeBytes(const QByteArray &text, QByteArray &out) {
    out.clear();
    out.reserve(text.size());
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A lone backslash at the end is a bad escape.
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            // Both hex digits must exist after the x. i points at the x, so i + 2 must still be
            // inside text.
            if (i + 2 >= text.size())
                return false;
            const int hi = digit(text[i + 1]);
            const int lo = digit(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += char(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The header row is row 0, so data row r is written as row r + 1. Empty cells and cells beyond the
// header count are not written.
QByteArray renderWorkFile(const TWorkFileContent &content) {
    const qsizetype columns = content.headers.size();
    std::vector<QByteArray> headerRow;
    for (const QString &h : content.headers)
        headerRow.push_back(h.toUtf8());
    bool lossless = false;
    auto check = [&](const std::vector<QByteArray> &cells) {
        for (const QByteArray &c : cells)
            if (!lossless && needsLossless(c))
                lossless = true;
    };
    check(headerRow);
    for (const auto &row : content.rows)
        check(row);

    // The count includes the header row and is at least 2, so an empty grid still writes a count
    // that parseWorkFile accepts. Example: 3 data rows give 4, and no rows give 2.
    const qsizetype rowCount = std::max<qsizetype>(qsizetype(content.rows.size()) + 1, 2);
    QByteArray out = kBom;
    out += QByteArray::number(columns) + ',' + QByteArray::number(rowCount);
    if (lossless)
        out += ",2";
    out += "\r\n";
    // Columns without a stored width are written as 64, the same default parseWorkFile uses.
    for (qsizetype i = 0; i < columns; ++i)
        out += "cw " + QByteArray::number(i) + ',' +
               QByteArray::number(content.widths.value(i, 64)) + "\r\n";
    auto writeRow = [&](const std::vector<QByteArray> &cells, qsizetype row) {
        for (qsizetype c = 0; c < qsizetype(cells.size()) && c < columns; ++c) {
            const QByteArray &cell = cells[std::size_t(c)];
            if (cell.isEmpty())
                continue;
            out += QByteArray::number(c) + ',' + QByteArray::number(row) + ',' +
                   (lossless ? escapeBytes(cell) : escapeOld(cell)) + "\r\n";
        }
    };
    // The cell text follows the second comma, so commas inside a cell need no escape.
    writeRow(headerRow, 0);
    for (std::size_t r = 0; r < content.rows.size(); ++r)
        writeRow(content.rows[r], qsizetype(r) + 1);
    return out;
}

// Header names start from renameGridHeaders(), padded with empty names or cut to the file's column
// count. A non-empty header cell in row 0 replaces the name for its column.
bool parseWorkFile(const QByteArray &raw, const QString &fileName, TWorkFileContent &content,
                   QString *error) {
    QByteArray bytes;
    // A BOM means UTF-8. Without one, valid UTF-8 is kept as is and anything else is decoded and
    // converted to UTF-8.
    if (raw.startsWith(kBom))
        bytes = raw.mid(kBom.size());
    else if (isValidUtf8(raw))
        bytes = raw;
    else
        bytes = decodeText(raw).text.toUtf8(); // an old file in the Windows code page

    // If any CR LF appears, lines are split on CR LF only, so a lone LF stays inside its cell.
    // Otherwise lines are split on LF.
    const QByteArray lineBreak = bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QByteArrayList lines = bytes.split('\n');
    if (lineBreak == "\r\n") {
        lines.clear();
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = bytes.indexOf("\r\n", from);
            lines.append(bytes.mid(from, at < 0 ? -1 : at - from));
            if (at < 0)
                break;
            from = at + 2;
        }
    }
    // The line break after the last line would otherwise leave an empty final line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    auto fail = [&] {
        if (error)
            *error = QStringLiteral("File contains no data or corrupt file ") + fileName;
        return false;
    };
    if (lines.isEmpty())
        return fail();
    const QByteArrayList first = lines.first().split(',');
    int columns = 0;
    int rowCount = 0;
    // Both counts must be present and above zero, with at most 1000 columns. Extra fields are
    // allowed, and only a third field of 2 selects the backslash escape.
    if (first.size() < 2 || !toInt(first[0], columns) || !toInt(first[1], rowCount) ||
        columns <= 0 || rowCount <= 0 || columns > 1000)
        return fail();
    const bool lossless = first.size() > 2 && first[2].trimmed() == "2";

    content.headers = renameGridHeaders();
    while (content.headers.size() < columns)
        content.headers.append(QString());
    content.headers.resize(columns);
    content.widths = QList<int>(columns, 64);
    // The row count includes the header row, so rowCount - 1 data rows are allocated. A count of 1
    // gives none.
    std::vector<std::vector<QByteArray>> rows(std::size_t(rowCount - 1),
                                              std::vector<QByteArray>(std::size_t(columns)));
    std::vector<QByteArray> headerRow(static_cast<std::size_t>(columns));

    auto skip = [&](qsizetype index, const char *why) {
        addLog(QStringLiteral("Renomeador - Carregar - %1 linha %2 ignorada (%3)")
                   .arg(fileName)
                   .arg(index + 1)
                   .arg(QLatin1String(why)));
    };
    // Lines may come in any order. A later cell line for the same position overwrites an earlier
    // one.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.startsWith("cw ")) {
            const QByteArrayList parts = line.mid(3).split(',');
            int c = 0;
            int w = 0;
            if (parts.size() != 2 || !toInt(parts[0], c) || !toInt(parts[1], w)) {
                skip(i, "largura ilegível");
                continue;
            }
            // Widths for columns outside the grid are dropped without a log entry.
            if (c >= 0 && c < columns)
                content.widths[c] = w;
            continue;
        }
        const qsizetype a = line.indexOf(',');
        const qsizetype b = a < 0 ? -1 : line.indexOf(',', a + 1);
        int c = 0;
        int r = 0;
        // Two commas are needed. Everything after the second comma is the cell text, commas
        // included.
        if (b < 0 || !toInt(line.left(a), c) || !toInt(line.mid(a + 1, b - a - 1), r)) {
            skip(i, "célula ilegível");
            continue;
        }
        // Cells outside the declared grid are ignored without a log entry.
        if (c < 0 || c >= columns || r < 0 || r >= rowCount)
            continue;
        QByteArray text;
        if (lossless) {
            if (!unescapeBytes(line.mid(b + 1), text)) {
                skip(i, "escape inválido");
                continue;
            }
        } else {
            text = unescapeOld(line.mid(b + 1));
        }
        if (r == 0)
            headerRow[std::size_t(c)] = text;
        else
            rows[std::size_t(r - 1)][std::size_t(c)] = text;
    }
    for (int c = 0; c < columns; ++c)
        if (!headerRow[std::size_t(c)].isEmpty())
            content.headers[c] = QString::fromUtf8(headerRow[std::size_t(c)]);
    // Example: a folder cell C:\Fotos becomes C:/Fotos. A cell that already contains a slash is
    // left alone.
    if (!lossless) {
        for (int c = 0; c < columns; ++c) {
            if (!isFolderHeader(content.headers[c]))
                continue;
            for (auto &row : rows) {
                QByteArray &cell = row[std::size_t(c)];
                if (cell.contains('\\') && !cell.contains('/'))
                    cell.replace('\\', '/');
            }
        }
    }
    // The empty last row a grid keeps is no file.
    while (!rows.empty() && std::all_of(rows.back().begin(), rows.back().end(),
                                        [](const QByteArray &cell) { return cell.isEmpty(); }))
        rows.pop_back();
    content.rows = std::move(rows);
    return true;
}

// The rendered bytes go through writeFileAtomically, and its error text goes to error.
bool saveWorkFile(const TRenameGridModel &grid, const QString &fileName, QString *error) {
    TWorkFileContent content{grid.headers(), grid.columnWidths(), grid.rows()};
    return writeFileAtomically(fileName, renderWorkFile(content), error);
}

// The file's headers and rows replace the grid's, and then each width read is applied by column
// index.
bool loadWorkFile(TRenameGridModel &grid, const QString &fileName, QString *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    TWorkFileContent content;
    if (!parseWorkFile(file.readAll(), fileName, content, error))
        return false;
    grid.setRows(content.headers, std::move(content.rows));
    for (int c = 0; c < content.widths.size(); ++c)
        grid.setColumnWidth(c, content.widths[c]);
    return true;
}
