// The writer: the exact text of a document. CR LF after every line, an empty first line, the
// manager line, sections, headers indented by 2 blanks, keys by 4, values by 6, list items at
// the margin, "Key" opening and "key" closing.

#include "core/exception.h"
#include "core/settings_document.h"
#include "core/settings_escape.h"
#include "core/trace_context.h"

#include <algorithm>

namespace {

const QString kApplicationTitle = QStringLiteral("Norva Tools");

} // namespace

class TSettingsWriter {
public:
    explicit TSettingsWriter(QString &out) : m_out(out) {}

    void manager(const QString &desc) {
        // The empty first line stands where the copyright line was.
        m_out += u"\r\n";
        m_out += u"<Manager ";
        m_out += kApplicationTitle;
        m_out += u" Desc=\"";
        attribute(desc);
    }

    void document(TIniManager &doc, const QString &desc, TTagOrd secOrd, TTagOrd headOrd) {
        m_out.reserve(std::max(doc.m_text.size(), doc.m_loaded.size()) + 256);
        manager(doc.m_desc.isEmpty() ? desc : doc.m_desc);
        doc.m_tagOrd = secOrd;
        for (TIniSection *section : ordered(doc.m_sections, secOrd))
            if (!section->deleted())
                this->section(*section, headOrd);
        m_out += u"</Manager>\r\n";
    }

    void section(TIniSection &section, TTagOrd headOrd) {
        section.m_headerOrd = headOrd;
        m_out += u"<Section Nome=\"";
        attribute(section.m_nome);
        for (const auto &key : section.m_keys)
            if (!key->deleted())
                this->key(*key);
        for (const TIniHeader *header : ordered(section.m_headers, headOrd))
            if (!header->deleted())
                this->header(*header);
        m_out += u"</Section>\r\n";
    }

    void header(const TIniHeader &header) {
        m_out += u"  <Header Nome=\"";
        attribute(header.nome());
        for (int i = 0; i < header.keyCount(); ++i)
            if (const TIniKey *key = header.keyAt(i); !key->deleted())
                this->key(*key);
        m_out += u"  </Header>\r\n";
    }

    void key(const TIniKey &key) {
        const TKeyType type = key.type();
        QString converted; // holds a value text made here; stored text is used in place
        QStringView value;
        bool esc = nameNeedsEscape(key.nome());
        if (type == ktMult) {
            for (const QString &item : key.valueMult())
                esc = esc || itemNeedsEscape(trimText(item));
        } else {
            value = trimText(valueText(key, converted));
            esc = esc || valueNeedsEscape(value);
        }
        m_out += u"    <Key Nome=\"";
        text(key.nome(), esc);
        m_out += u"\" Tipo=\"";
        m_out += typeWord(type);
        m_out += esc ? QStringView(u"\" Esc=\"1\">\r\n") : QStringView(u"\">\r\n");
        if (type == ktMult) {
            for (const QString &item : key.valueMult()) {
                text(trimText(item), esc);
                m_out += u"\r\n";
            }
        } else {
            m_out += u"      ";
            text(value, esc);
            m_out += u"\r\n";
        }
        m_out += u"    </key>\r\n";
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

    // A double-quoted name closing its tag line.
    void attribute(const QString &name) {
        const bool esc = nameNeedsEscape(name);
        text(name, esc);
        m_out += esc ? QStringView(u"\" Esc=\"1\">\r\n") : QStringView(u"\">\r\n");
    }

    void text(QStringView text, bool escaped) {
        if (escaped)
            appendEscaped(m_out, text);
        else
            m_out += text;
    }

    static QStringView typeWord(TKeyType type) {
        static const QStringView kWords[] = {u"Integer", u"String", u"Boolean",
                                             u"Float",   u"Mult",   u"Desconhecido"};
        return kWords[type];
    }

    // The value rendered by the key's declared type, in scratch unless it is the stored text
    // itself. A value that does not convert to the type is logged and written as it stands, so
    // nothing is lost.
    static QStringView valueText(const TIniKey &key, QString &scratch) {
        const TKeyValue &value = key.value();
        try {
            switch (key.type()) {
            case ktInt:
                scratch = QString::number(value.toInt());
                break;
            case ktBool:
                return value.toBool() ? QStringView(u"True") : QStringView(u"False");
            case ktFloat:
                scratch = floatText(value.toFloat());
                break;
            case ktString:
                if (value.isText())
                    return value.text();
                scratch = value.toText();
                break;
            default:
                return QStringView();
            }
        } catch (const EConvertError &e) {
            setTrace(QStringLiteral("uKeys"), QStringLiteral("GetBody ") + key.nome(),
                     QStringLiteral("Key body"));
            reportError(e.message());
            scratch = value.toText();
        }
        return scratch;
    }

    QString &m_out;
};

QString renderDocument(TIniManager &doc, const QString &desc, TTagOrd secOrd, TTagOrd headOrd) {
    QString out;
    TSettingsWriter writer(out);
    writer.document(doc, desc, secOrd, headOrd);
    return out;
}

void TIniKey::getBody() {
    QString out;
    TSettingsWriter(out).key(*this);
    m_body = splitLines(out);
}

void TIniHeader::getBody() {
    QString out;
    TSettingsWriter(out).header(*this);
    m_body = splitLines(out);
}

void TIniSection::getBody(TTagOrd headOrd) {
    QString out;
    TSettingsWriter(out).section(*this, headOrd);
    m_body = splitLines(out);
}
