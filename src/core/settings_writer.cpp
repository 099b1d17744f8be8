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
    explicit TSettingsWriter(QString &aOut) : FOut(aOut) {}

    void manager(const QString &aDesc) {
        // The empty first line stands where the copyright line was.
        FOut += u"\r\n";
        FOut += u"<Manager ";
        FOut += kApplicationTitle;
        FOut += u" Desc=\"";
        attribute(aDesc);
    }

    void document(TIniManager &aDoc, const QString &aDesc, TTagOrd aSecOrd, TTagOrd aHeadOrd) {
        FOut.reserve(std::max(aDoc.FText.size(), aDoc.FLoaded.size()) + 256);
        manager(aDoc.FDesc.isEmpty() ? aDesc : aDoc.FDesc);
        aDoc.FTagOrd = aSecOrd;
        for (TIniSection *section : ordered(aDoc.FSections, aSecOrd))
            if (!section->p_Deleted())
                this->section(*section, aHeadOrd);
        FOut += u"</Manager>\r\n";
    }

    void section(TIniSection &aSection, TTagOrd aHeadOrd) {
        aSection.FHeaderOrd = aHeadOrd;
        FOut += u"<Section Nome=\"";
        attribute(aSection.FNome);
        for (const auto &key : aSection.FKeys)
            if (!key->p_Deleted())
                this->key(*key);
        for (const TIniHeader *header : ordered(aSection.FHeaders, aHeadOrd))
            if (!header->p_deleted())
                this->header(*header);
        FOut += u"</Section>\r\n";
    }

    void header(const TIniHeader &aHeader) {
        FOut += u"  <Header Nome=\"";
        attribute(aHeader.p_Nome());
        for (int i = 0; i < aHeader.p_keyCount(); ++i)
            if (const TIniKey *key = aHeader.keyAt(i); !key->p_Deleted())
                this->key(*key);
        FOut += u"  </Header>\r\n";
    }

    void key(const TIniKey &aKey) {
        const TKeyType type = aKey.p_Type();
        QString converted; // holds a value text made here; stored text is used in place
        QStringView value;
        bool esc = NameNeedsEscape(aKey.p_Nome());
        if (type == ktMult) {
            for (const QString &item : aKey.p_ValueMult())
                esc = esc || ItemNeedsEscape(TrimText(item));
        } else {
            value = TrimText(valueText(aKey, converted));
            esc = esc || ValueNeedsEscape(value);
        }
        FOut += u"    <Key Nome=\"";
        text(aKey.p_Nome(), esc);
        FOut += u"\" Tipo=\"";
        FOut += typeWord(type);
        FOut += esc ? QStringView(u"\" Esc=\"1\">\r\n") : QStringView(u"\">\r\n");
        if (type == ktMult) {
            for (const QString &item : aKey.p_ValueMult()) {
                text(TrimText(item), esc);
                FOut += u"\r\n";
            }
        } else {
            FOut += u"      ";
            text(value, esc);
            FOut += u"\r\n";
        }
        FOut += u"    </key>\r\n";
    }

private:
    template <typename T>
    static std::vector<T *> ordered(const std::vector<std::unique_ptr<T>> &aList, TTagOrd aOrd) {
        std::vector<T *> out;
        out.reserve(aList.size());
        for (const auto &item : aList)
            out.push_back(item.get());
        if (aOrd != toNone) {
            // The order of a sorted text list: case-insensitive, by the locale.
            std::stable_sort(out.begin(), out.end(), [aOrd](T *a, T *b) {
                const int c = QString::localeAwareCompare(a->p_Nome().toCaseFolded(),
                                                          b->p_Nome().toCaseFolded());
                return aOrd == toAsc ? c < 0 : c > 0;
            });
        }
        return out;
    }

    // A double-quoted name closing its tag line.
    void attribute(const QString &aName) {
        const bool esc = NameNeedsEscape(aName);
        text(aName, esc);
        FOut += esc ? QStringView(u"\" Esc=\"1\">\r\n") : QStringView(u"\">\r\n");
    }

    void text(QStringView aText, bool aEscaped) {
        if (aEscaped)
            AppendEscaped(FOut, aText);
        else
            FOut += aText;
    }

    static QStringView typeWord(TKeyType aType) {
        static const QStringView kWords[] = {u"Integer", u"String", u"Boolean",
                                             u"Float",   u"Mult",   u"Desconhecido"};
        return kWords[aType];
    }

    // The value rendered by the key's declared type, in aScratch unless it is the stored text
    // itself. A value that does not convert to the type is logged and written as it stands, so
    // nothing is lost.
    static QStringView valueText(const TIniKey &aKey, QString &aScratch) {
        const TKeyValue &value = aKey.p_Value();
        try {
            switch (aKey.p_Type()) {
            case ktInt: aScratch = QString::number(value.toInt()); break;
            case ktBool: return value.toBool() ? QStringView(u"True") : QStringView(u"False");
            case ktFloat: aScratch = FloatText(value.toFloat()); break;
            case ktString:
                if (value.isText())
                    return value.text();
                aScratch = value.toText();
                break;
            default: return QStringView();
            }
        } catch (const EConvertError &e) {
            SetTrace(QStringLiteral("uKeys"), QStringLiteral("GetBody ") + aKey.p_Nome(),
                     QStringLiteral("Key body"));
            ReportError(e.message());
            aScratch = value.toText();
        }
        return aScratch;
    }

    QString &FOut;
};

QString RenderDocument(TIniManager &aDoc, const QString &aDesc, TTagOrd aSecOrd,
                       TTagOrd aHeadOrd) {
    QString out;
    TSettingsWriter writer(out);
    writer.document(aDoc, aDesc, aSecOrd, aHeadOrd);
    return out;
}

void TIniKey::GetBody() {
    QString out;
    TSettingsWriter(out).key(*this);
    FBody = SplitLines(out);
}

void TIniHeader::GetBody() {
    QString out;
    TSettingsWriter(out).header(*this);
    FBody = SplitLines(out);
}

void TIniSection::GetBody(TTagOrd aHeadOrd) {
    QString out;
    TSettingsWriter(out).section(*this, aHeadOrd);
    FBody = SplitLines(out);
}
