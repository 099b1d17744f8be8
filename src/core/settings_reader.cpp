// The reader: turns a document's lines into sections, headers and keys. It is tolerant in the
// ways the format has always been: indentation and blank lines are free, attribute order is free,
// a repeated name merges, the current header lasts until a line with "</Header". A key whose value
// does not convert is skipped and logged; the rest of the document is kept.
//
// It works on the document's UTF-8 text and makes no text of what it reads: names are interned in
// the document, string values and lists stay where they lie until a caller asks for them, and
// only numbers and booleans are converted here (a value that does not convert is skipped). It
// looks up no name index: whether a list already holds a name is known from where that name was
// last put, unless the reader came back to a list it had left.

#include "core/log.h"
#include "core/settings_document.h"
#include "core/settings_scan.h"
#include "core/trace_context.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

using namespace settings_scan;

class TSettingsReader {
public:
    explicit TSettingsReader(TIniManager &doc)
        : m_doc(doc), m_store(*doc.m_store), m_bytes(m_store.file()),
          m_noneName(m_store.intern(QByteArrayView("None"))), m_headerName(m_noneName) {}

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
        qsizetype next;      // where the following line starts
        qsizetype firstLess; // where the line's first '<' is, -1 for none
    };

    // Lines end at CR LF, LF or CR.
    Line lineAt(qsizetype pos) const {
        const qsizetype size = m_bytes.size();
        if (pos >= size)
            return {QByteArrayView(m_bytes.data() + size, 0), size, -1};
        qsizetype less = -1;
        const qsizetype end = lineEnd(pos, less);
        const QByteArrayView text = m_bytes.sliced(pos, end - pos);
        if (less >= 0)
            less -= pos;
        if (end + 1 < size && m_bytes[end] == '\r' && m_bytes[end + 1] == '\n')
            return {text, end + 2, less};
        return {text, end + 1, less};
    }

    // Bytes of w equal to c: the lowest one is exact, which is all that is asked of it.
    static quint64 bytesEqual(quint64 w, char c) {
        constexpr quint64 kOnes = 0x0101010101010101ull;
        const quint64 v = w ^ (kOnes * static_cast<unsigned char>(c));
        return (v - kOnes) & ~v & (kOnes << 7);
    }

    // The first CR or LF at or after from, or the end, eight bytes at a time; less is where the
    // first '<' before it is. Each byte of the text is looked at once, whatever its line ends.
    qsizetype lineEnd(qsizetype from, qsizetype &less) const {
        const char *data = m_bytes.data();
        const qsizetype size = m_bytes.size();
        qsizetype i = from;
        for (; i + 8 <= size; i += 8) {
            quint64 w;
            std::memcpy(&w, data + i, 8);
            const quint64 ends = bytesEqual(w, '\r') | bytesEqual(w, '\n');
            if (less < 0) {
                const quint64 lt = bytesEqual(w, '<');
                if (lt && (!ends || std::countr_zero(lt) < std::countr_zero(ends)))
                    less = i + std::countr_zero(lt) / 8;
            }
            if (ends)
                return i + std::countr_zero(ends) / 8;
        }
        for (; i < size; ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n')
                return i;
            if (c == '<' && less < 0)
                less = i;
        }
        return size;
    }

    // A text of the file quoted in a reason for skipping a line, which goes to the log.
    static QString quoted(QByteArrayView text) {
        constexpr qsizetype kQuoted = 200;
        return cutLogText(decodeUtf8(text), kQuoted);
    }

    // Where a name was last put while reading: in which list, at which position.
    struct Seen {
        const void *list = nullptr;
        int pos = -1;
    };
    // The position of fold in list (-1 when absent), known without an index while the reader
    // has not come back to the list; the list's index otherwise.
    template <typename List>
    int positionIn(std::vector<Seen> &seen, const void *owner, const List &items,
                   const TNameIndex &index, quint32 fold, const void *&last) {
        if (seen.size() <= fold)
            seen.resize(std::max<size_t>(fold + 1, seen.size() * 2));
        const Seen &s = seen[fold];
        if (s.list == owner)
            return s.pos;
        if (last != owner) {
            if (!items.empty())
                m_revisited.push_back(owner);
            last = owner;
        }
        if (!m_revisited.empty() &&
            std::find(m_revisited.begin(), m_revisited.end(), owner) != m_revisited.end())
            return index.find(items, fold);
        return -1;
    }
    void putSeen(std::vector<Seen> &seen, const void *owner, quint32 fold, int pos) {
        seen[fold] = Seen{owner, pos};
    }

    TIniSection *sectionNamed(quint32 name) {
        const quint32 fold = m_store.foldOf(name);
        const int i = positionIn(m_seenSections, &m_doc, m_doc.m_sections, m_doc.m_sectionNames,
                                 fold, m_lastSectionList);
        if (i >= 0) {
            m_doc.m_secIndex = i;
            m_doc.m_section = m_doc.m_sections[size_t(i)].get();
            return m_doc.m_section;
        }
        m_doc.m_sections.push_back(std::make_unique<TIniSection>(name, m_store));
        m_doc.m_secIndex = m_doc.secCount() - 1;
        m_doc.m_section = m_doc.m_sections.back().get();
        m_doc.m_sectionNames.added(fold, m_doc.m_secIndex);
        putSeen(m_seenSections, &m_doc, fold, m_doc.m_secIndex);
        return m_doc.m_section;
    }

    TIniHeader *headerNamed(TIniSection &section, quint32 name) {
        const quint32 fold = m_store.foldOf(name);
        // Runs of keys go to one header: the current one first.
        if (section.m_header && section.m_header->fold() == fold)
            return section.m_header;
        int i = positionIn(m_seenHeaders, &section, section.m_headers, section.m_headerNames, fold,
                           m_lastHeaderList);
        if (i < 0) {
            section.m_headers.push_back(std::make_unique<TIniHeader>(name, m_store));
            i = section.headerCount() - 1;
            section.m_headerNames.added(fold, i);
            putSeen(m_seenHeaders, &section, fold, i);
        }
        section.m_headerIndex = i;
        section.m_header = section.m_headers[size_t(i)].get();
        return section.m_header;
    }

    // The key of that name in a list, or a new one appended to it; pos is its position.
    template <typename Owner>
    TIniKey *keyIn(Owner &owner, std::vector<TIniKey *> &keys, TNameIndex &index, quint32 name,
                   int &pos, bool &isNew) {
        const quint32 fold = m_store.foldOf(name);
        pos = positionIn(m_seenKeys, &owner, keys, index, fold, m_lastKeyList);
        isNew = pos < 0;
        if (!isNew) {
            TIniKey *key = keys[size_t(pos)];
            key->detach(); // its raw text is about to be replaced
            return key;
        }
        TIniKey *key = m_store.newKey();
        key->m_name = name;
        keys.push_back(key);
        pos = int(keys.size()) - 1;
        index.added(fold, pos);
        putSeen(m_seenKeys, &owner, fold, pos);
        return key;
    }

    void visit(int number, const Line &line, const Line &following) {
        if (line.firstLess < 0)
            return;
        const unsigned flags = tagFlags(line.text, line.firstLess);
        if (flags == 0)
            return;
        if (flags & tfCloseSection) {
            // The section object stays current; later keys still go to it.
            return;
        }
        if (flags & tfCloseHeader) {
            m_headerName = m_noneName;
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
            m_doc.m_desc = attrText(line.text, "Desc", escaped(line.text));
    }

    static bool escaped(QByteArrayView line) {
        bool found = false;
        const QByteArrayView value = attrOf(line, "Esc", found);
        return found && value == "1";
    }

    QString attrText(QByteArrayView line, const char *name, bool escaped) {
        bool found = false;
        const QByteArrayView value = attrOf(line, name, found);
        if (!found)
            return kNoneName;
        const QString text = decodeUtf8(value);
        return escaped ? unescapedText(text) : text;
    }

    // A name of a line, interned: "None" when the line has none.
    quint32 nameOf(bool found, QByteArrayView value, bool escaped) {
        if (!found)
            return m_noneName;
        if (escaped)
            return m_store.intern(QStringView(unescapedText(decodeUtf8(value))));
        return m_store.intern(value);
    }

    quint32 attrName(QByteArrayView line, const char *name, bool escaped) {
        bool found = false;
        const QByteArrayView value = attrOf(line, name, found);
        return nameOf(found, value, escaped);
    }

    void readSection(QByteArrayView line) {
        m_section = sectionNamed(attrName(line, "Nome", escaped(line)));
    }

    bool isNone(quint32 name) const { return m_store.foldOf(name) == m_store.foldOf(m_noneName); }

    void readHeader(int number, QByteArrayView line) {
        const quint32 name = attrName(line, "Nome", escaped(line));
        if (!m_section) {
            skip(number, QString(), m_store.name(name),
                 QStringLiteral("cabeçalho antes de qualquer seção"));
            return;
        }
        headerNamed(*m_section, name);
        m_headerName = name;
    }

    // The key line's attributes in one pass; a line with many "=" takes one more for the rest.
    struct KeyAttributes {
        bool escaped = false;
        bool hasName = false, hasType = false;
        bool writerForm = false; // the line is the writer's own (but for its indentation)
        QByteArrayView name, type;
    };
    // The writer's own key line, <Key Nome="N" Tipo="T"> (with Esc="1" before the ">"), read
    // without the general rule when N and T hold no "=": the rule finds the same there.
    static bool writerKeyLine(QByteArrayView line, KeyAttributes &k) {
        const qsizetype n = line.size();
        qsizetype i = 0;
        while (i < n && line[i] == ' ')
            ++i;
        if (!matchesAt(line, i, "<Key Nome=\""))
            return false;
        i += 11;
        const auto quotedRun = [&](QByteArrayView &out) {
            const qsizetype start = i;
            for (; i < n && line[i] != '"'; ++i)
                if (line[i] == '=')
                    return false;
            if (i == n)
                return false;
            out = line.sliced(start, i - start);
            return true;
        };
        if (!quotedRun(k.name) || !matchesAt(line, i, "\" Tipo=\""))
            return false;
        i += 8;
        if (!quotedRun(k.type))
            return false;
        const QByteArrayView rest = line.sliced(i);
        if (rest == "\">")
            k.escaped = false;
        else if (rest == "\" Esc=\"1\">")
            k.escaped = true;
        else
            return false;
        k.hasName = k.hasType = k.writerForm = true;
        return true;
    }

    static KeyAttributes keyAttributes(QByteArrayView line) {
        KeyAttributes k;
        if (writerKeyLine(line, k))
            return k;
        k = KeyAttributes();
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
        const quint32 name = nameOf(attrs.hasName, attrs.name, esc);
        if (!m_section) {
            skip(number, QString(), m_store.name(name),
                 QStringLiteral("chave antes de qualquer seção"));
            return;
        }
        const TKeyType type = attrs.hasType ? typeOf(attrs.type) : ktUnknow;
        if (type == ktUnknow) {
            skip(number, m_store.name(m_headerName), m_store.name(name),
                 QStringLiteral("tipo desconhecido \"%1\"")
                     .arg(attrs.hasType ? quoted(attrs.type) : kNoneName));
            return;
        }
        if (type == ktMult) {
            // Items are taken as they stand, up to the first line holding "</key"; they are
            // split into lines when asked for.
            qsizetype end = following.text.data() - m_bytes.data();
            for (Line item = following;; item = lineAt(item.next)) {
                if (item.text.contains(QByteArrayView("</key")))
                    break;
                end = item.next;
                if (item.next >= m_bytes.size())
                    break;
            }
            const qsizetype start = following.text.data() - m_bytes.data();
            end = std::min(end, m_bytes.size());
            const TTextSpan span = m_store.spanOf(m_bytes.sliced(start, end - start));
            put(name, type, [&](TIniKey &key) {
                key.m_raw = span;
                key.m_escaped = esc;
                key.m_lazy = TIniKey::kLazyMult;
            });
            return;
        }
        const QByteArrayView valueText = trimmed(following.text);
        TKeyValue value;
        bool lazy = false;
        bool ok = true;
        if (type == ktString)
            lazy = true; // made, and unescaped, when asked for
        else
            ok = convert(esc ? unescapedText(decodeUtf8(valueText)).toUtf8() : valueText, type,
                         value);
        if (!ok) {
            skip(number, m_store.name(m_headerName), m_store.name(name),
                 QStringLiteral("valor \"%1\" não é do tipo %2")
                     .arg(quoted(valueText), typeWord(type)));
            return;
        }
        const TTextSpan block = writerBlock(line, attrs, following, valueText, type, value);
        put(name, type, [&](TIniKey &key) {
            if (lazy) {
                key.m_raw = m_store.spanOf(valueText);
                key.m_escaped = esc;
                key.m_lazy = TIniKey::kLazyValue;
            } else {
                key.setValue(value);
            }
            key.m_block = block; // after setValue, which drops it
        });
    }

    // The key's three lines, when they are exactly what the writer would write for the key read
    // from them (indentation, CR LF, no escaping, a number as the writer writes it): the writer
    // then copies them as they stand. Reals are always written anew.
    TTextSpan writerBlock(QByteArrayView line, const KeyAttributes &attrs, const Line &following,
                          QByteArrayView valueText, TKeyType type, const TKeyValue &value) const {
        const char *data = m_bytes.data();
        const qsizetype start = line.data() - data;
        const qsizetype valueStart = following.text.data() - data;
        static const QByteArrayView kWords[] = {"Integer", "String", "Boolean"};
        if (!attrs.writerForm || attrs.escaped || type > ktBool || attrs.type != kWords[type] ||
            !crLfBefore(valueStart) || !matchesAt(line, 0, "    <Key ") ||
            following.text.size() < 6 || valueText.data() != following.text.data() + 6 ||
            valueText.size() != following.text.size() - 6 || nameNeedsEscape(attrs.name) ||
            valueNeedsEscape(valueText))
            return {};
        if (type == ktInt) {
            char number[24];
            const auto result = std::to_chars(number, number + sizeof number, value.toInt());
            if (QByteArrayView(number, result.ptr - number) != valueText)
                return {};
        } else if (type == ktBool) {
            if (valueText != (value.toBool() ? QByteArrayView("True") : QByteArrayView("False")))
                return {};
        }
        if (!crLfBefore(following.next))
            return {};
        const Line closing = lineAt(following.next);
        if (closing.text != "    </key>" || !crLfBefore(closing.next))
            return {};
        return m_store.spanOf(m_bytes.sliced(start, closing.next - start));
    }

    bool crLfBefore(qsizetype pos) const {
        return pos >= 2 && pos <= m_bytes.size() && m_bytes[pos - 2] == '\r' &&
               m_bytes[pos - 1] == '\n';
    }

    // Puts a key as the section's WriteKey and WriteMult would: a new key takes name, type and
    // value; one already there by the rules for its place (setValue fills in the value).
    template <typename SetValue> void put(quint32 name, TKeyType type, const SetValue &setValue) {
        TIniSection &section = *m_section;
        bool isNew = false;
        int pos = -1;
        if (!isNone(m_headerName)) {
            TIniHeader &header = *headerNamed(section, m_headerName);
            TIniKey *key = keyIn(header, header.m_keys, header.m_names, name, pos, isNew);
            header.m_index = pos;
            header.m_key = key;
            section.m_key = key;
            section.m_keyOf = koHeader;
            key->m_deleted = false;
            if (isNew) {
                key->m_type = quint8(type);
                setValue(*key);
                return;
            }
            if (type == ktMult) {
                // A list written again replaces the items only.
                setValue(*key);
            } else {
                // A header's key takes the name as now spelled, the value and the type.
                key->m_name = name;
                key->m_type = quint8(type);
                setValue(*key);
            }
            key->m_block = TTextSpan(); // merged: the block read last is not what it holds
            return;
        }
        section.m_keyOf = koSection;
        TIniKey *key = keyIn(section, section.m_keys, section.m_keyNames, name, pos, isNew);
        section.m_keyIndex = pos;
        section.m_key = key;
        if (isNew) {
            key->m_type = quint8(type);
            setValue(*key);
            return;
        }
        // Spelling, deletion mark and type stay, unless the value cannot be written as the type.
        setValue(*key);
        key->m_block = TTextSpan(); // merged: the block read last is not what it holds
        if (type != ktMult && !key->value().fits(key->type()))
            key->m_type = quint8(type);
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

    static bool convert(QByteArrayView textArg, TKeyType type, TKeyValue &value) {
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
            value = TKeyValue(decodeUtf8(textArg));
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
    TKeyStore &m_store;
    QByteArrayView m_bytes;
    quint32 m_noneName;
    TIniSection *m_section = nullptr;
    quint32 m_headerName; // the current header's name as read ("None" for none)
    bool m_sawStructure = false;
    std::vector<Seen> m_seenSections, m_seenHeaders, m_seenKeys; // by folded name
    const void *m_lastSectionList = nullptr;
    const void *m_lastHeaderList = nullptr;
    const void *m_lastKeyList = nullptr;
    std::vector<const void *> m_revisited; // lists the reader came back to
};

void parseDocument(TIniManager &doc) {
    TSettingsReader reader(doc);
    reader.run();
}
