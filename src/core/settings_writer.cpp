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
constexpr QLatin1String kEol("\r\n");

} // namespace

class TSettingsWriter {
public:
    explicit TSettingsWriter(QString &aOut) : FOut(aOut) {}

    void manager(const QString &aDesc) {
        // The empty first line stands where the copyright line was.
        FOut += kEol;
        FOut += QLatin1String("<Manager ") + kApplicationTitle + QLatin1String(" Desc=\"");
        attribute(aDesc);
    }

    void document(TIniManager &aDoc, const QString &aDesc, TTagOrd aSecOrd, TTagOrd aHeadOrd) {
        FOut.reserve(std::max(aDoc.FText.size(), aDoc.FLoaded.size()) + 256);
        manager(aDoc.FDesc.isEmpty() ? aDesc : aDoc.FDesc);
        aDoc.FTagOrd = aSecOrd;
        for (TIniSection *section : ordered(aDoc.FSections, aSecOrd))
            if (!section->p_Deleted())
                this->section(*section, aHeadOrd);
        FOut += QLatin1String("</Manager>") + kEol;
    }

    void section(TIniSection &aSection, TTagOrd aHeadOrd) {
        aSection.FHeaderOrd = aHeadOrd;
        FOut += QLatin1String("<Section Nome=\"");
        attribute(aSection.FNome);
        for (const auto &key : aSection.FKeys)
            if (!key->p_Deleted())
                this->key(*key);
        for (const TIniHeader *header : ordered(aSection.FHeaders, aHeadOrd))
            if (!header->p_deleted())
                this->header(*header);
        FOut += QLatin1String("</Section>") + kEol;
    }

    void header(const TIniHeader &aHeader) {
        FOut += QLatin1String("  <Header Nome=\"");
        attribute(aHeader.p_Nome());
        for (int i = 0; i < aHeader.p_keyCount(); ++i)
            if (const TIniKey *key = aHeader.keyAt(i); !key->p_Deleted())
                this->key(*key);
        FOut += QLatin1String("  </Header>") + kEol;
    }

    void key(const TIniKey &aKey) {
        const TKeyType type = aKey.p_Type();
        QString value;
        QStringList items;
        bool esc = NameNeedsEscape(aKey.p_Nome());
        if (type == ktMult) {
            items.reserve(aKey.p_ValueMult().size());
            for (const QString &item : aKey.p_ValueMult()) {
                items.append(TrimmedText(item));
                esc = esc || ItemNeedsEscape(items.back());
            }
        } else {
            value = TrimmedText(valueText(aKey));
            esc = esc || ValueNeedsEscape(value);
        }
        FOut += QLatin1String("    <Key Nome=\"");
        text(aKey.p_Nome(), esc);
        FOut += QLatin1String("\" Tipo=\"") + TypeWord(type);
        FOut += esc ? QLatin1String("\" Esc=\"1\">") : QLatin1String("\">");
        FOut += kEol;
        if (type == ktMult) {
            for (const QString &item : std::as_const(items)) {
                text(item, esc);
                FOut += kEol;
            }
        } else {
            FOut += QLatin1String("      ");
            text(value, esc);
            FOut += kEol;
        }
        FOut += QLatin1String("    </key>") + kEol;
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
        FOut += esc ? QLatin1String("\" Esc=\"1\">") : QLatin1String("\">");
        FOut += kEol;
    }

    void text(QStringView aText, bool aEscaped) {
        if (aEscaped)
            AppendEscaped(FOut, aText);
        else
            FOut += aText;
    }

    // The value rendered by the key's declared type; a value that does not convert to it is
    // logged and written as it stands, so nothing is lost.
    static QString valueText(const TIniKey &aKey) {
        try {
            switch (aKey.p_Type()) {
            case ktInt: return QString::number(aKey.p_Value().toInt());
            case ktBool:
                return aKey.p_Value().toBool() ? QStringLiteral("True") : QStringLiteral("False");
            case ktFloat: return FloatText(aKey.p_Value().toFloat());
            case ktString: return aKey.p_Value().toText();
            default: return QString();
            }
        } catch (const EConvertError &e) {
            SetTrace(QStringLiteral("uKeys"), QStringLiteral("GetBody ") + aKey.p_Nome(),
                     QStringLiteral("Key body"));
            ReportError(e.message());
            return aKey.p_Value().toText();
        }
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
