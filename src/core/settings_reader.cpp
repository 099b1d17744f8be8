// The reader: turns a document's lines into sections, headers and keys. It is tolerant in the
// ways the format has always been: indentation and blank lines are free, attribute order is free,
// a repeated name merges, the current header lasts until a line with "</Header". A key whose value
// does not convert is skipped and logged; the rest of the document is kept.
//
// It works on the file's bytes (UTF-8 or Windows-1252; UTF-16 is turned into UTF-8 first) and
// makes text only of the names and values it keeps.

#include "core/settings_document.h"
#include "core/settings_scan.h"
#include "core/log.h"
#include "core/trace_context.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

using namespace settings_scan;

class TSettingsReader {
public:
    TSettingsReader(TIniManager &aDoc, QByteArrayView aBytes, bool aIs1252)
        : FDoc(aDoc), FBytes(aBytes), F1252(aIs1252) {}

    void run() {
        SetTrace(QStringLiteral("uManager"), QStringLiteral("BuildStructure"),
                 QStringLiteral("Manager build structure"));
        // The last line (normally "</Manager>") is never examined: a line is visited only when
        // another one follows it.
        Line line = lineAt(0);
        for (int number = 1; line.next < FBytes.size(); ++number) {
            const Line following = lineAt(line.next);
            visit(number, line, following);
            line = following;
        }
        reportSkipped();
        FDoc.FStructured = FSawStructure;
        if (!FSawStructure && !FBytes.trimmed().isEmpty()) {
            // Not a settings document at all (binary or foreign text): say so once.
            ReportError(QStringLiteral("nenhuma seção reconhecida em \"%1\"").arg(FDoc.FullFileName()));
        }
    }

private:
    struct Line {
        QByteArrayView text;
        qsizetype next; // where the following line starts
    };

    // Lines end at CR LF, LF or CR.
    Line lineAt(qsizetype aPos) const {
        const qsizetype size = FBytes.size();
        if (aPos >= size)
            return {QByteArrayView(), size};
        const qsizetype end = lineEnd(aPos);
        const QByteArrayView text = FBytes.sliced(aPos, end - aPos);
        if (end + 1 < size && FBytes[end] == '\r' && FBytes[end + 1] == '\n')
            return {text, end + 2};
        return {text, end + 1};
    }

    // The first CR or LF at or after aFrom, or the end. Both are looked for in windows that grow
    // as the line does: a file with only one kind of line end must not be searched to its end for
    // the other kind at every line.
    qsizetype lineEnd(qsizetype aFrom) const {
        const char *data = FBytes.data();
        const qsizetype size = FBytes.size();
        for (qsizetype window = 256; aFrom < size; aFrom += window, window *= 2) {
            const size_t length = size_t(std::min(window, size - aFrom));
            const void *lf = std::memchr(data + aFrom, '\n', length);
            const size_t beforeLf =
                lf ? size_t(static_cast<const char *>(lf) - (data + aFrom)) : length;
            if (const void *cr = std::memchr(data + aFrom, '\r', beforeLf))
                return static_cast<const char *>(cr) - data;
            if (lf)
                return static_cast<const char *>(lf) - data;
        }
        return size;
    }

    QString decode(QByteArrayView aText) const {
        return F1252 ? Decode1252(aText) : DecodeUtf8(aText);
    }

    // A text of the file quoted in a reason for skipping a line, which goes to the log.
    QString quoted(QByteArrayView aText) const {
        constexpr qsizetype kQuoted = 200;
        return CutLogText(decode(aText), kQuoted);
    }

    // Names and short values repeat throughout a document (the same keys in every header): they
    // share one copy of their text.
    QString shared(QByteArrayView aText) {
        constexpr qsizetype kLongest = 48;
        constexpr qsizetype kMostShared = 1 << 16;
        if (aText.size() > kLongest)
            return decode(aText);
        const std::string_view key(aText.data(), size_t(aText.size()));
        const auto it = FShared.find(key);
        if (it != FShared.end())
            return it->second;
        QString text = decode(aText);
        if (FShared.size() < size_t(kMostShared))
            FShared.emplace(key, text);
        return text;
    }

    void visit(int aNumber, const Line &aLine, const Line &aFollowing) {
        const unsigned flags = tagFlags(aLine.text);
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
        FSawStructure = FSawStructure || (flags & (tfManager | tfSection));
        if (flags & tfKey)
            readKey(aNumber, aLine.text, aFollowing);
        else if (flags & tfHeader)
            readHeader(aNumber, aLine.text);
        else if (flags & tfSection)
            readSection(aLine.text);
        else if (flags & tfManager)
            FDoc.FDesc = attr(aLine.text, "Desc", escaped(aLine.text));
    }

    static bool escaped(QByteArrayView aLine) {
        bool found = false;
        const QByteArrayView value = attrOf(aLine, "Esc", found);
        return found && value == "1";
    }

    QString attr(QByteArrayView aLine, const char *aName, bool aEscaped) {
        bool found = false;
        const QByteArrayView value = attrOf(aLine, aName, found);
        if (!found)
            return kNoneName;
        return aEscaped ? UnescapedText(decode(value)) : shared(value);
    }

    void readSection(QByteArrayView aLine) {
        FDoc.CreateSection(attr(aLine, "Nome", escaped(aLine)));
        FSection = FDoc.FSection;
    }

    void readHeader(int aNumber, QByteArrayView aLine) {
        const QString name = attr(aLine, "Nome", escaped(aLine));
        if (!FSection) {
            skip(aNumber, QString(), name, QStringLiteral("cabeçalho antes de qualquer seção"));
            return;
        }
        FSection->InsertHeader(name);
        FHeaderName = name;
    }

    // The key line's attributes in one pass; a line with many "=" takes one more for the rest.
    struct KeyAttributes {
        bool escaped = false;
        bool hasName = false, hasType = false;
        QByteArrayView name, type;
    };
    static KeyAttributes keyAttributes(QByteArrayView aLine) {
        KeyAttributes k;
        TAttribute<QByteArrayView> found[6];
        bool more = false;
        const int n = attributesOf(aLine, found, more);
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
            attrsOf(aLine, kNames, values, found);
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

    void readKey(int aNumber, QByteArrayView aLine, const Line &aFollowing) {
        const KeyAttributes attrs = keyAttributes(aLine);
        const bool esc = attrs.escaped;
        const QString name = !attrs.hasName ? kNoneName
                             : esc          ? UnescapedText(decode(attrs.name))
                                            : shared(attrs.name);
        if (!FSection) {
            skip(aNumber, QString(), name, QStringLiteral("chave antes de qualquer seção"));
            return;
        }
        const TKeyType type = attrs.hasType ? typeOf(attrs.type) : ktUnknow;
        if (type == ktUnknow) {
            skip(aNumber, FHeaderName, name,
                 QStringLiteral("tipo desconhecido \"%1\"")
                     .arg(attrs.hasType ? quoted(attrs.type) : kNoneName));
            return;
        }
        if (type == ktMult) {
            // Items are taken as they stand, up to the first line holding "</key".
            QStringList items;
            for (Line item = aFollowing;; item = lineAt(item.next)) {
                if (item.text.contains(QByteArrayView("</key")))
                    break;
                items.append(esc ? UnescapedText(decode(item.text)) : shared(item.text));
                if (item.next >= FBytes.size())
                    break;
            }
            FSection->WriteMult(name, items, ktMult, FHeaderName);
            return;
        }
        const QByteArrayView valueText = trimmed(aFollowing.text);
        TKeyValue value;
        bool ok = true;
        if (esc && type == ktString)
            value = TKeyValue(UnescapedText(decode(valueText)));
        else
            ok = convert(esc ? UnescapedText(decode(valueText)).toUtf8() : valueText, type, value);
        if (!ok) {
            skip(aNumber, FHeaderName, name,
                 QStringLiteral("valor \"%1\" não é do tipo %2")
                     .arg(quoted(valueText), TypeWord(type)));
            return;
        }
        FSection->WriteKey(name, value, type, FHeaderName);
    }

    static TKeyType typeOf(QByteArrayView aWord) {
        static const struct {
            const char *word;
            TKeyType type;
        } kWords[] = {{"STRING", ktString},
                      {"INTEGER", ktInt},
                      {"BOOLEAN", ktBool},
                      {"FLOAT", ktFloat},
                      {"MULT", ktMult}};
        for (const auto &w : kWords)
            if (sameWord(aWord, w.word))
                return w.type;
        return ktUnknow;
    }

    bool convert(QByteArrayView aText, TKeyType aType, TKeyValue &aValue) {
        const std::string_view text(aText.data(), size_t(aText.size()));
        switch (aType) {
        case ktInt: {
            qint64 v = 0;
            if (!parseInt(text, v))
                return false;
            aValue = TKeyValue(v);
            return true;
        }
        case ktBool: {
            bool v = false;
            if (!parseBool(text, v))
                return false;
            aValue = TKeyValue(v);
            return true;
        }
        case ktFloat: {
            double v = 0;
            if (!parseFloat(text, v))
                return false;
            aValue = TKeyValue(v);
            return true;
        }
        default:
            aValue = TKeyValue(shared(aText));
            return true;
        }
    }

    void skip(int aNumber, const QString &aHeader, const QString &aKey, const QString &aReason) {
        const QString section = FSection ? FSection->p_Nome() : QString();
        FDoc.FSkipped.append(TSkippedKey{aNumber, section, aHeader, aKey, aReason});
    }

    // One log entry for the whole file, listing the first skipped lines: a damaged file must not
    // rewrite the log once per line.
    void reportSkipped() {
        const QList<TSkippedKey> &skipped = FDoc.FSkipped;
        if (skipped.isEmpty())
            return;
        constexpr qsizetype kListed = 50;
        for (qsizetype i = 0; i < std::min(kListed, skipped.size()); ++i)
            AddLog(QStringLiteral("Linha %1 ignorada: %2").arg(skipped[i].line).arg(skipped[i].reason));
        ReportError(QStringLiteral("%1 linha(s) ignorada(s) em \"%2\"")
                        .arg(skipped.size())
                        .arg(FDoc.FullFileName()));
    }

    TIniManager &FDoc;
    QByteArrayView FBytes;
    bool F1252;
    TIniSection *FSection = nullptr;
    QString FHeaderName = kNoneName;
    bool FSawStructure = false;
    std::unordered_map<std::string_view, QString> FShared; // views into FBytes, alive while reading
};

void ParseDocument(TIniManager &aDoc, QByteArrayView aBytes, bool aIs1252) {
    TSettingsReader reader(aDoc, aBytes, aIs1252);
    reader.run();
}
