// The writer: the exact text of a document. CR LF after every line, an empty first line, the
// manager line, sections, headers indented by 2 blanks, keys by 4, values by 6, list items at
// the margin, "Key" opening and "key" closing.
//
// It writes UTF-8 in one pass into one buffer sized ahead. Names and the values a key still holds
// as the file's text are copied as they stand; only numbers and text the program set are made.

#include "core/exception.h"
#include "core/settings_document.h"
#include "core/settings_escape.h"
#include "core/settings_scan.h"
#include "core/trace_context.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

constexpr QByteArrayView kApplicationTitle("Norva Tools");

// The rendered bytes: one buffer, sized ahead by the caller, written through a pointer.
class TOut {
public:
    TOut(QByteArray &buffer, qsizetype expected) : m_buffer(buffer) {
        m_buffer.resize(std::max<qsizetype>(expected, 256));
        m_p = m_buffer.data();
        m_end = m_p + m_buffer.size();
    }
    ~TOut() { m_buffer.resize(m_p - m_buffer.data()); }
    TOut(const TOut &) = delete;
    TOut &operator=(const TOut &) = delete;

    [[gnu::always_inline]] void put(QByteArrayView bytes) {
        const qsizetype n = bytes.size();
        if (n == 0)
            return; // an empty view may have no data at all
        if (m_end - m_p < n)
            grow(n);
        std::memcpy(m_p, bytes.data(), size_t(n));
        m_p += n;
    }
    template <size_t N> [[gnu::always_inline]] void put(const char (&literal)[N]) {
        put(QByteArrayView(literal, N - 1));
    }
    [[gnu::always_inline]] void put(char c) {
        if (m_p == m_end)
            grow(1);
        *m_p++ = c;
    }

private:
    void grow(qsizetype n) {
        const qsizetype used = m_p - m_buffer.data();
        m_buffer.resize(std::max(m_buffer.size() * 2, used + n + 4096));
        m_p = m_buffer.data() + used;
        m_end = m_buffer.data() + m_buffer.size();
    }
    QByteArray &m_buffer;
    char *m_p = nullptr;
    char *m_end = nullptr;
};

void appendUtf8(QByteArray &out, QStringView text) {
    out += text.toUtf8();
}

QByteArrayView trimmedBytes(QByteArrayView text) {
    return settings_scan::trimmed(text);
}

} // namespace

class TSettingsWriter {
public:
    explicit TSettingsWriter(TOut &out) : m_out(out) {}

    // Sized ahead: the text it was read from, or the last rendering, with room to grow.
    static qsizetype expectedSize(const TIniManager &doc) {
        const qsizetype size = std::max(doc.m_text.size(), doc.m_store->textSize());
        return size + size / 16 + 4096;
    }

    void manager(const QString &desc) {
        // The empty first line stands where the copyright line was.
        m_out.put("\r\n<Manager ");
        m_out.put(kApplicationTitle);
        m_out.put(" Desc=\"");
        QByteArray utf8;
        appendUtf8(utf8, desc);
        attribute(utf8);
    }

    void document(TIniManager &doc, const QString &desc, TTagOrd secOrd, TTagOrd headOrd) {
        manager(doc.m_desc.isEmpty() ? desc : doc.m_desc);
        doc.m_tagOrd = secOrd;
        for (TIniSection *section : ordered(doc.m_sections, secOrd))
            if (!section->deleted())
                this->section(*section, headOrd);
        m_out.put("</Manager>\r\n");
    }

    void section(TIniSection &section, TTagOrd headOrd) {
        section.m_headerOrd = headOrd;
        m_out.put("<Section Nome=\"");
        attribute(section.m_store.nameBytes(section.m_name));
        for (const TIniKey *key : section.m_keys)
            if (!key->deleted())
                this->key(*key);
        for (const TIniHeader *header : ordered(section.m_headers, headOrd))
            if (!header->deleted())
                this->header(*header);
        m_out.put("</Section>\r\n");
    }

    void header(const TIniHeader &header) {
        m_out.put("  <Header Nome=\"");
        attribute(header.m_store.nameBytes(header.m_name));
        for (const TIniKey *key : header.m_keys)
            if (!key->deleted())
                this->key(*key);
        m_out.put("  </Header>\r\n");
    }

    void key(const TIniKey &key) {
        if (key.m_block.length > 0) {
            // Read from the file exactly as it would be written.
            m_out.put(key.m_store->bytes(key.m_block));
            return;
        }
        const TKeyType type = key.type();
        QByteArray ownName;
        const QByteArrayView name = nameOf(key, ownName);
        bool esc = nameNeedsEscape(name);
        char number[32];    // an integer made here
        QByteArray scratch; // another value made here; the file's text is used in place
        QByteArrayView value;
        const bool rawItems = type == ktMult && (key.m_lazy & TIniKey::kLazyMult) && !key.m_escaped;
        if (type == ktMult) {
            if (rawItems) {
                forEachLine(key.m_store->bytes(key.m_raw), [&esc](QByteArrayView item) {
                    esc = esc || itemNeedsEscape(trimmedBytes(item));
                });
            } else {
                for (const QString &item : key.valueMult())
                    esc = esc || itemNeedsEscape(trimText(item));
            }
        } else {
            value = trimmedBytes(valueText(key, number, scratch));
            esc = esc || valueNeedsEscape(value);
        }
        m_out.put("    <Key Nome=\"");
        text(name, esc);
        m_out.put("\" Tipo=\"");
        m_out.put(typeWord(type));
        if (esc)
            m_out.put("\" Esc=\"1\">\r\n");
        else
            m_out.put("\">\r\n");
        if (type == ktMult) {
            if (rawItems) {
                forEachLine(key.m_store->bytes(key.m_raw), [this, esc](QByteArrayView item) {
                    text(trimmedBytes(item), esc);
                    m_out.put("\r\n");
                });
            } else {
                QByteArray utf8;
                for (const QString &item : key.valueMult()) {
                    utf8.clear();
                    appendUtf8(utf8, trimText(item));
                    text(utf8, esc);
                    m_out.put("\r\n");
                }
            }
        } else {
            m_out.put("      ");
            text(value, esc);
            m_out.put("\r\n");
        }
        m_out.put("    </key>\r\n");
    }

private:
    template <typename T>
    static std::vector<T *> ordered(const std::vector<std::unique_ptr<T>> &list, TTagOrd ord) {
        std::vector<T *> out;
        out.reserve(list.size());
        for (const auto &item : list)
            out.push_back(item.get());
        if (ord != toNone) {
            // The order of a sorted text list: case-insensitive, by the locale.
            std::stable_sort(out.begin(), out.end(), [ord](T *a, T *b) {
                const int c =
                    QString::localeAwareCompare(a->nome().toCaseFolded(), b->nome().toCaseFolded());
                return ord == toAsc ? c < 0 : c > 0;
            });
        }
        return out;
    }

    // The lines of a list as the reader split them: at CR LF, LF or CR.
    template <typename F> static void forEachLine(QByteArrayView raw, const F &each) {
        qsizetype pos = 0;
        while (pos < raw.size()) {
            qsizetype end = pos;
            while (end < raw.size() && raw[end] != '\r' && raw[end] != '\n')
                ++end;
            each(raw.sliced(pos, end - pos));
            pos = end + 1 < raw.size() && raw[end] == '\r' && raw[end + 1] == '\n' ? end + 2
                                                                                   : end + 1;
        }
    }

    static QByteArrayView nameOf(const TIniKey &key, QByteArray &own) {
        if (key.m_store)
            return key.m_store->nameBytes(key.m_name);
        appendUtf8(own, key.nome());
        return own;
    }

    // A double-quoted name closing its tag line.
    void attribute(QByteArrayView name) {
        const bool esc = nameNeedsEscape(name);
        text(name, esc);
        if (esc)
            m_out.put("\" Esc=\"1\">\r\n");
        else
            m_out.put("\">\r\n");
    }

    void text(QByteArrayView text, bool escaped) {
        if (!escaped) {
            m_out.put(text);
            return;
        }
        for (char c : text) {
            switch (c) {
            case '&':
                m_out.put("&amp;");
                break;
            case '"':
                m_out.put("&quot;");
                break;
            case '<':
                m_out.put("&lt;");
                break;
            case '=':
                m_out.put("&#61;");
                break;
            case '\r':
                m_out.put("&#13;");
                break;
            case '\n':
                m_out.put("&#10;");
                break;
            default:
                m_out.put(c);
            }
        }
    }

    static QByteArrayView typeWord(TKeyType type) {
        static const QByteArrayView kWords[] = {"Integer", "String", "Boolean",
                                                "Float",   "Mult",   "Desconhecido"};
        return kWords[type];
    }

    // The value rendered by the key's declared type, in number or scratch unless it is the file's
    // text itself. A value that does not convert to the type is logged and written as it stands,
    // so nothing is lost.
    QByteArrayView valueText(const TIniKey &key, char (&number)[32], QByteArray &scratch) {
        if (key.type() == ktString && (key.m_lazy & TIniKey::kLazyValue) && !key.m_escaped)
            return key.m_store->bytes(key.m_raw);
        const TKeyValue &value = key.value();
        try {
            switch (key.type()) {
            case ktInt: {
                const auto result = std::to_chars(number, number + sizeof number, value.toInt());
                return QByteArrayView(number, result.ptr - number);
            }
            case ktBool:
                return value.toBool() ? QByteArrayView("True") : QByteArrayView("False");
            case ktFloat:
                appendUtf8(scratch, locale().toString(value.toFloat(), 'g', 15));
                break;
            case ktString:
                appendUtf8(scratch, value.isText() ? value.text() : value.toText());
                break;
            default:
                return QByteArrayView();
            }
        } catch (const EConvertError &e) {
            setTrace(QStringLiteral("uKeys"), QStringLiteral("GetBody ") + key.nome(),
                     QStringLiteral("Key body"));
            reportError(e.message());
            scratch.clear();
            appendUtf8(scratch, value.toText());
        }
        return scratch;
    }

    // The user's locale as floatText uses it, made once for the whole rendering.
    const QLocale &locale() {
        if (!m_locale) {
            m_locale.emplace();
            m_locale->setNumberOptions(QLocale::OmitGroupSeparator);
        }
        return *m_locale;
    }

    TOut &m_out;
    std::optional<QLocale> m_locale;
};

QByteArray renderDocument(TIniManager &doc, const QString &desc, TTagOrd secOrd, TTagOrd headOrd) {
    const qsizetype expected = TSettingsWriter::expectedSize(doc);
    QByteArray bytes;
    {
        TOut out(bytes, expected);
        TSettingsWriter(out).document(doc, desc, secOrd, headOrd);
    }
    return bytes;
}

namespace {

template <typename F> QStringList renderedLines(const F &render) {
    QByteArray bytes;
    {
        TOut out(bytes, 1024);
        TSettingsWriter writer(out);
        render(writer);
    }
    return splitLines(decodeUtf8(bytes));
}

} // namespace

void TIniKey::getBody() {
    extra().body = renderedLines([this](TSettingsWriter &w) { w.key(*this); });
}

void TIniHeader::getBody() {
    m_body = renderedLines([this](TSettingsWriter &w) { w.header(*this); });
}

void TIniSection::getBody(TTagOrd headOrd) {
    m_body = renderedLines([this, headOrd](TSettingsWriter &w) { w.section(*this, headOrd); });
}
