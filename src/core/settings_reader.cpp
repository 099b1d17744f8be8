// The reader: turns a document's lines into sections, headers and keys. It is tolerant in the
// ways the format has always been: indentation and blank lines are free, attribute order is free,
// a repeated name merges, the current header lasts until a line with "</Header". A key whose value
// does not convert is skipped and logged; the rest of the document is kept.

#include "core/exception.h"
#include "core/settings_document.h"
#include "core/settings_escape.h"
#include "core/trace_context.h"

#include <vector>

class TSettingsReader {
public:
    TSettingsReader(TIniManager &aDoc, QStringView aText) : FDoc(aDoc), FText(aText) {}

    void run() {
        SetTrace(QStringLiteral("uManager"), QStringLiteral("BuildStructure"),
                 QStringLiteral("Manager build structure"));
        splitLines();
        FSection = nullptr;
        // The last line (normally "</Manager>") is never examined.
        const qsizetype last = qsizetype(FLines.size()) - 1;
        for (qsizetype i = 0; i < last; ++i)
            visit(i);
    }

private:
    struct Span {
        qsizetype from, size;
    };

    QStringView line(qsizetype i) const {
        return FText.sliced(FLines[size_t(i)].from, FLines[size_t(i)].size);
    }

    void splitLines() {
        FLines.clear();
        FLines.reserve(size_t(FText.size() / 24 + 4));
        const char16_t *p = FText.utf16();
        const qsizetype n = FText.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i];
            if (c > u'\r' || (c != u'\n' && c != u'\r'))
                continue;
            FLines.push_back({start, i - start});
            if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < n)
            FLines.push_back({start, n - start});
    }

    void visit(qsizetype i) {
        const QStringView text = line(i);
        const unsigned flags = TagFlags(text);
        if (flags == 0)
            return;
        if (flags & tfCloseSection) {
            // The section object stays current; later keys still go to it.
            return;
        }
        if (flags & tfCloseHeader) {
            FHeaderName = kNoneName;
            return;
        }
        if (flags & tfCloseKey)
            return;
        if (flags & tfKey)
            readKey(i, text);
        else if (flags & tfHeader)
            readHeader(i, text);
        else if (flags & tfSection)
            readSection(text);
        else if (flags & tfManager)
            FDoc.FDesc = attr(text, u"Desc");
    }

    bool escaped(QStringView aLine) const { return AttrOf(aLine, u"Esc") == u"1"; }

    QString attr(QStringView aLine, QStringView aName) const {
        const QStringView value = AttrOf(aLine, aName);
        return escaped(aLine) ? UnescapedText(value) : value.toString();
    }

    void readSection(QStringView aLine) {
        FDoc.CreateSection(attr(aLine, u"Nome"));
        FSection = FDoc.FSection;
    }

    void readHeader(qsizetype i, QStringView aLine) {
        const QString name = attr(aLine, u"Nome");
        if (!FSection) {
            skip(i, QString(), name, QStringLiteral("cabeçalho antes de qualquer seção"));
            return;
        }
        FSection->InsertHeader(name);
        FHeaderName = name;
    }

    void readKey(qsizetype i, QStringView aLine) {
        const bool esc = escaped(aLine);
        const QStringView rawName = AttrOf(aLine, u"Nome");
        const QString name = esc ? UnescapedText(rawName) : rawName.toString();
        if (!FSection) {
            skip(i, QString(), name, QStringLiteral("chave antes de qualquer seção"));
            return;
        }
        const QStringView word = AttrOf(aLine, u"Tipo");
        const TKeyType type = TypeOfWord(word);
        if (type == ktUnknow) {
            skip(i, FHeaderName, name, QStringLiteral("tipo desconhecido \"%1\"").arg(word));
            return;
        }
        if (type == ktMult) {
            QStringList items;
            for (qsizetype j = i + 1; j < qsizetype(FLines.size()); ++j) {
                const QStringView item = line(j);
                if (item.contains(u"</key"))
                    break;
                items.append(esc ? UnescapedText(item) : item.toString());
            }
            FSection->WriteMult(name, items, ktMult, FHeaderName);
            return;
        }
        const QStringView valueLine = TrimText(line(i + 1));
        try {
            const TKeyValue value = esc ? ConvertValueText(UnescapedText(valueLine), type)
                                        : ConvertValueText(valueLine, type);
            FSection->WriteKey(name, value, type, FHeaderName);
        } catch (const EConvertError &e) {
            skip(i, FHeaderName, name, e.message());
        }
    }

    void skip(qsizetype i, const QString &aHeader, const QString &aKey, const QString &aReason) {
        const QString section = FSection ? FSection->p_Nome() : QString();
        FDoc.FSkipped.append(TSkippedKey{int(i + 1), section, aHeader, aKey, aReason});
        SetTraceStep(QStringLiteral("Linha %1 ignorada").arg(i + 1));
        ReportError(aReason);
    }

    TIniManager &FDoc;
    QStringView FText;
    std::vector<Span> FLines;
    TIniSection *FSection = nullptr;
    QString FHeaderName = kNoneName;
};

void ParseDocument(TIniManager &aDoc, QStringView aText) {
    TSettingsReader reader(aDoc, aText);
    reader.run();
}
