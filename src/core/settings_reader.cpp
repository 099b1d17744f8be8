// The reader: turns a document's lines into sections, headers and keys. It is tolerant in the
// ways the format has always been: indentation and blank lines are free, attribute order is free,
// a repeated name merges, the current header lasts until a line with "</Header". A key whose value
// does not convert is skipped and logged; the rest of the document is kept.
//
// It works on the file's bytes (UTF-8 or Windows-1252; UTF-16 is turned into UTF-8 first) and
// makes text only of the names and values it keeps.

#include "core/log.h"
#include "core/settings_document.h"
#include "core/settings_scan.h"
#include "core/trace_context.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

using namespace settings_scan;

class TSettingsReader {
public:
    TSettingsReader(TIniManager &doc, QByteArrayView bytes, bool is1252)
        : m_doc(doc), m_bytes(bytes), F1252(is1252) {}

    void run() {
        setTrace(QStringLiteral("uManager"), QStringLiteral("BuildStructure"),
                 QStringLiteral("Manager build structure"));
        // The last line (normally "</Manager>") is never examined: a line is visited only when
        // another one follows it.
        Line line = lineAt(0);
        for (int number = 1; line.next < m_bytes.size(); ++number) {
            const Line following = lineAt(line.next);
            visit(number, line, following);
            line = following;
        }
        reportSkipped();
        m_doc.m_structured = m_sawStructure;
        if (!m_sawStructure && !m_bytes.trimmed().isEmpty()) {
            // Not a settings document at all (binary or foreign text): say so once.
            reportError(
                QStringLiteral("nenhuma seção reconhecida em \"%1\"").arg(m_doc.fullFileName()));
        }
    }

private:
    struct Line {
        QByteArrayView text;
        qsizetype next; // where the following line starts
    };

    // Lines end at CR LF, LF or CR.
    Line lineAt(qsizetype pos) const {
        const qsizetype size = m_bytes.size();
        if (pos >= size)
            return {QByteArrayView(), size};
        const qsizetype end = lineEnd(pos);
        const QByteArrayView text = m_bytes.sliced(pos, end - pos);
        if (end + 1 < size && m_bytes[end] == '\r' && m_bytes[end + 1] == '\n')
            return {text, end + 2};
        return {text, end + 1};
    }

    // The first CR or LF at or after from, or the end. Both are looked for in windows that grow
    // as the line does: a file with only one kind of line end must not be searched to its end for
    // the other kind at every line.
    qsizetype lineEnd(qsizetype from) const {
        const char *data = m_bytes.data();
        const qsizetype size = m_bytes.size();
        for (qsizetype window = 256; from < size; from += window, window *= 2) {
            const size_t length = size_t(std::min(window, size - from));
            const void *lf = std::memchr(data + from, '\n', length);
            const size_t beforeLf =
                lf ? size_t(static_cast<const char *>(lf) - (data + from)) : length;
            if (const void *cr = std::memchr(data + from, '\r', beforeLf))
                return static_cast<const char *>(cr) - data;
            if (lf)
                return static_cast<const char *>(lf) - data;
        }
        return size;
    }

    QString decode(QByteArrayView text) const {
        return F1252 ? decode1252(text) : decodeUtf8(text);
    }

    // A text of the file quoted in a reason for skipping a line, which goes to the log.
    QString quoted(QByteArrayView text) const {
        constexpr qsizetype kQuoted = 200;
        return cutLogText(decode(text), kQuoted);
    }

    // Names and short values repeat throughout a document (the same keys in every header): they
    // share one copy of their text.
    QString shared(QByteArrayView textArg) {
        constexpr qsizetype kLongest = 48;
        constexpr qsizetype kMostShared = 1 << 16;
        if (textArg.size() > kLongest)
            return decode(textArg);
        const std::string_view key(textArg.data(), size_t(textArg.size()));
        const auto it = m_shared.find(key);
        if (it != m_shared.end())
            return it->second;
        QString text = decode(textArg);
        if (m_shared.size() < size_t(kMostShared))
            m_shared.emplace(key, text);
        return text;
    }

    void visit(int number, const Line &line, const Line &following) {
        const unsigned flags = tagFlags(line.text);
        if (flags == 0)
            return;
        if (flags & tfCloseSection) {
            // The section object stays current; later keys still go to it.
            return;
        }
        if (flags & tfCloseHeader) {
            m_headerName = kNoneName;
            return;
        }
        if (flags & tfCloseKey)
            return;
        m_sawStructure = m_sawStructure || (flags & (tfManager | tfSection));
        if (flags & tfKey)
            readKey(number, line.text, following);
        else if (flags & tfHeader)
            readHeader(number, line.text);
        else if (flags & tfSection)
            readSection(line.text);
        else if (flags & tfManager)
            m_doc.m_desc = attr(line.text, "Desc", escaped(line.text));
    }

    static bool escaped(QByteArrayView line) {
        bool found = false;
        const QByteArrayView value = attrOf(line, "Esc", found);
        return found && value == "1";
    }

    QString attr(QByteArrayView line, const char *name, bool escaped) {
        bool found = false;
        const QByteArrayView value = attrOf(line, name, found);
        if (!found)
            return kNoneName;
        return escaped ? unescapedText(decode(value)) : shared(value);
    }

    void readSection(QByteArrayView line) {
        m_doc.createSection(attr(line, "Nome", escaped(line)));
        m_section = m_doc.m_section;
    }

    void readHeader(int number, QByteArrayView line) {
        const QString name = attr(line, "Nome", escaped(line));
        if (!m_section) {
            skip(number, QString(), name, QStringLiteral("cabeçalho antes de qualquer seção"));
            return;
        }
        m_section->insertHeader(name);
        m_headerName = name;
    }

    // The key line's attributes in one pass; a line with many "=" takes one more for the rest.
    struct KeyAttributes {
        bool escaped = false;
        bool hasName = false, hasType = false;
        QByteArrayView name, type;
    };
    static KeyAttributes keyAttributes(QByteArrayView line) {
        KeyAttributes k;
        TAttribute<QByteArrayView> found[6];
        bool more = false;
        const int n = attributesOf(line, found, more);
        bool hasEsc = false;
        for (int i = 0; i < n; ++i) {
            const auto &a = found[i];
            if (!k.hasName && sameWord(a.name, "Nome")) {
                k.hasName = true;
                k.name = a.value;
            } else if (!k.hasType && sameWord(a.name, "Tipo")) {
                k.hasType = true;
                k.type = a.value;
            } else if (!hasEsc && sameWord(a.name, "Esc")) {
                hasEsc = true;
                k.escaped = a.value == "1";
            }
        }
        if (more) {
            // Many "=": what is still missing, in one more pass over the line.
            static const char *const kNames[] = {"Nome", "Tipo", "Esc"};
            QByteArrayView values[3];
            bool found[3];
            attrsOf(line, kNames, values, found);
            if (!k.hasName) {
                k.hasName = found[0];
                k.name = values[0];
            }
            if (!k.hasType) {
                k.hasType = found[1];
                k.type = values[1];
            }
            if (!hasEsc)
                k.escaped = found[2] && values[2] == "1";
        }
        return k;
    }

    void readKey(int number, QByteArrayView line, const Line &following) {
        const KeyAttributes attrs = keyAttributes(line);
        const bool esc = attrs.escaped;
        const QString name = !attrs.hasName ? kNoneName
                             : esc          ? unescapedText(decode(attrs.name))
                                            : shared(attrs.name);
        if (!m_section) {
            skip(number, QString(), name, QStringLiteral("chave antes de qualquer seção"));
            return;
        }
        const TKeyType type = attrs.hasType ? typeOf(attrs.type) : ktUnknow;
        if (type == ktUnknow) {
            skip(number, m_headerName, name,
                 QStringLiteral("tipo desconhecido \"%1\"")
                     .arg(attrs.hasType ? quoted(attrs.type) : kNoneName));
            return;
        }
        if (type == ktMult) {
            // Items are taken as they stand, up to the first line holding "</key".
            QStringList items;
            for (Line item = following;; item = lineAt(item.next)) {
                if (item.text.contains(QByteArrayView("</key")))
                    break;
                items.append(esc ? unescapedText(decode(item.text)) : shared(item.text));
                if (item.next >= m_bytes.size())
                    break;
            }
            m_section->writeMult(name, items, ktMult, m_headerName);
            return;
        }
        const QByteArrayView valueText = trimmed(following.text);
        TKeyValue value;
        bool ok = true;
        if (esc && type == ktString)
            value = TKeyValue(unescapedText(decode(valueText)));
        else
            ok = convert(esc ? unescapedText(decode(valueText)).toUtf8() : valueText, type, value);
        if (!ok) {
            skip(number, m_headerName, name,
                 QStringLiteral("valor \"%1\" não é do tipo %2")
                     .arg(quoted(valueText), typeWord(type)));
            return;
        }
        m_section->writeKey(name, value, type, m_headerName);
    }

    static TKeyType typeOf(QByteArrayView wordArg) {
        static const struct {
            const char *word;
            TKeyType type;
        } kWords[] = {{"STRING", ktString},
                      {"INTEGER", ktInt},
                      {"BOOLEAN", ktBool},
                      {"FLOAT", ktFloat},
                      {"MULT", ktMult}};
        for (const auto &w : kWords)
            if (sameWord(wordArg, w.word))
                return w.type;
        return ktUnknow;
    }

    bool convert(QByteArrayView textArg, TKeyType type, TKeyValue &value) {
        const std::string_view text(textArg.data(), size_t(textArg.size()));
        switch (type) {
        case ktInt: {
            qint64 v = 0;
            if (!parseInt(text, v))
                return false;
            value = TKeyValue(v);
            return true;
        }
        case ktBool: {
            bool v = false;
            if (!parseBool(text, v))
                return false;
            value = TKeyValue(v);
            return true;
        }
        case ktFloat: {
            double v = 0;
            if (!parseFloat(text, v))
                return false;
            value = TKeyValue(v);
            return true;
        }
        default:
            value = TKeyValue(shared(textArg));
            return true;
        }
    }

    void skip(int number, const QString &header, const QString &key, const QString &reason) {
        const QString section = m_section ? m_section->nome() : QString();
        m_doc.m_skipped.append(TSkippedKey{number, section, header, key, reason});
    }

    // One log entry for the whole file, listing the first skipped lines: a damaged file must not
    // rewrite the log once per line.
    void reportSkipped() {
        const QList<TSkippedKey> &skipped = m_doc.m_skipped;
        if (skipped.isEmpty())
            return;
        constexpr qsizetype kListed = 50;
        for (qsizetype i = 0; i < std::min(kListed, skipped.size()); ++i)
            addLog(QStringLiteral("Linha %1 ignorada: %2")
                       .arg(skipped[i].line)
                       .arg(skipped[i].reason));
        reportError(QStringLiteral("%1 linha(s) ignorada(s) em \"%2\"")
                        .arg(skipped.size())
                        .arg(m_doc.fullFileName()));
    }

    TIniManager &m_doc;
    QByteArrayView m_bytes;
    bool F1252;
    TIniSection *m_section = nullptr;
    QString m_headerName = kNoneName;
    bool m_sawStructure = false;
    std::unordered_map<std::string_view, QString>
        m_shared; // views into m_bytes, alive while reading
};

void parseDocument(TIniManager &doc, QByteArrayView bytes, bool is1252) {
    TSettingsReader reader(doc, bytes, is1252);
    reader.run();
}
