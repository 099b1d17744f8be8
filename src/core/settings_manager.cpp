#include "core/settings_document.h"

#include "core/atomic_file.h"
#include "core/exception.h"
#include "core/trace_context.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {
const QString kUnitManager = QStringLiteral("uManager");

// Larger files are not settings documents; refusing them keeps memory bounded.
constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

QString withSeparator(const QString &aPath) {
    if (aPath.isEmpty() || aPath.endsWith(u'/') || aPath.endsWith(u'\\'))
        return aPath;
    return aPath + QDir::separator();
}
} // namespace

// Implemented in settings_reader.cpp and settings_writer.cpp.
void ParseDocument(TIniManager &aDoc, QByteArrayView aBytes, bool aIs1252);
QString RenderDocument(TIniManager &aDoc, const QString &aDesc, TTagOrd aSecOrd,
                       TTagOrd aHeadOrd);

TIniManager::TIniManager(const QString &aPath, const QString &aFileName, const QString &aExt, int)
    : FPath(aPath), FFileName(aFileName), FFileExt(aExt), FArena(std::make_unique<TKeyArena>()) {}

TIniManager::TIniManager(const QString &aPath, const QString &aFileName, const QString &aExt)
    : TIniManager(aPath, aFileName, aExt, 0) {
    BuildStructure(false);
}

TIniManager::TIniManager(const QString &aPath, const QStringList &aStrings,
                         const QString &aFileName, const QString &aExt)
    : TIniManager(aPath, aFileName, aExt, 0) {
    FLoaded = JoinLinesCrLf(aStrings).toUtf8();
    BuildStructure(true);
}

std::unique_ptr<TIniManager> TIniManager::FromBytes(const QByteArray &aBytes,
                                                    const QString &aPath,
                                                    const QString &aFileName,
                                                    const QString &aExt) {
    std::unique_ptr<TIniManager> doc(new TIniManager(aPath, aFileName, aExt, 0));
    doc->FLoaded = aBytes; // shared, not copied
    doc->BuildStructure(true);
    return doc;
}

TIniManager::~TIniManager() = default;

QString TIniManager::FullFileName() const { return withSeparator(FPath) + FFileName + FFileExt; }

bool TIniManager::Load() {
    SetTrace(kUnitManager, QStringLiteral("Load"), QStringLiteral("Manager load"));
    FLoaded.clear();
    FText.clear();
    FRendered = false;
    QFile file(FullFileName());
    if (!file.exists())
        return false;
    if (file.size() > kMaxDocumentBytes) {
        ReportError(QStringLiteral("arquivo grande demais (%1 bytes)").arg(file.size()));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(file.errorString());
        return false;
    }
    FLoaded = file.readAll();
    return FLoaded.size() > MarkSize(DetectEncoding(FLoaded));
}

void TIniManager::BuildStructure(bool aNoLoad) {
    if (!aNoLoad && !Load())
        return;
    FEncoding = DetectEncoding(FLoaded);
    const QByteArrayView body = QByteArrayView(FLoaded).sliced(MarkSize(FEncoding));
    if (FEncoding == TTextEncoding::Utf16LE || FEncoding == TTextEncoding::Utf16BE) {
        const QByteArray utf8 = DecodeText(FLoaded).text.toUtf8();
        ParseDocument(*this, utf8, false);
    } else {
        ParseDocument(*this, body, FEncoding == TTextEncoding::Windows1252);
    }
}

QString TIniManager::p_Text() const { return FRendered ? FText : DecodeText(FLoaded).text; }

QStringList TIniManager::p_Body() const { return SplitLines(p_Text()); }

TIniSection *TIniManager::sectionAt(int aIndex) const {
    return aIndex >= 0 && aIndex < p_SecCount() ? FSections[size_t(aIndex)].get() : nullptr;
}

bool TIniManager::GetSection(QStringView aName) {
    const int i = sectionIndexOf(aName);
    if (i < 0)
        return false;
    FSecIndex = i;
    FSection = FSections[size_t(i)].get();
    return true;
}

void TIniManager::GetSectionList() {
    if (FSections.empty())
        return;
    FSectionList.clear();
    FSectionList.reserve(p_SecCount());
    for (const auto &section : FSections)
        FSectionList.append(section->FNome);
}

void TIniManager::CreateSection(const QString &aName) {
    if (GetSection(aName))
        return;
    FSections.push_back(std::make_unique<TIniSection>(aName, *FArena));
    FSecIndex = p_SecCount() - 1;
    FSection = FSections.back().get();
    FSectionNames.added(aName, FSecIndex);
}

TIniSection *TIniManager::sectionFor(const QString &aName) {
    if (!FSection || !SameName(FSection->FNome, aName))
        CreateSection(aName);
    return FSection;
}

void TIniManager::DelSection(QStringView aName, bool aValue) {
    if (GetSection(aName))
        FSection->FDeleted = aValue;
}

void TIniManager::Clear() {
    FSections.clear();
    FArena = std::make_unique<TKeyArena>();
    FSectionNames.clear();
    FSection = nullptr;
    FSecIndex = -1;
    FKey = nullptr;
    FLoaded.clear();
    FText.clear();
    FRendered = true;
}

void TIniManager::WriteKey(const QString &aSection, const QString &aKey, const TKeyValue &aValue,
                           TKeyType aTipo, const QString &aHeader) {
    TIniSection *section = sectionFor(aSection);
    section->WriteKey(aKey, aValue, aTipo, aHeader);
    FKey = section->FKey;
}

void TIniManager::WriteMult(const QString &aSection, const QString &aKey,
                            const QStringList &aValue, const QString &aHeader) {
    TIniSection *section = sectionFor(aSection);
    section->WriteMult(aKey, aValue, ktMult, aHeader);
    FKey = section->FKey;
}

TIniKey TIniManager::ReadKey(QStringView aSection, QStringView aKey, QStringView aHeader,
                             const QString &aDefault, TKeyType aDefType) {
    const int s = sectionIndexOf(aSection);
    TIniKey *key = s < 0 ? nullptr : FSections[size_t(s)]->ReadKey(aKey, aHeader);
    FKey = key;
    if (key)
        return *key;
    return TIniKey(aKey.toString(), TKeyValue(aDefault), aDefType);
}

QStringList TIniManager::ReadMult(QStringView aSection, QStringView aKey, QStringView aHeader) {
    const int s = sectionIndexOf(aSection);
    const QStringList *items = s < 0 ? nullptr : FSections[size_t(s)]->ReadMult(aKey, aHeader);
    return items ? *items : QStringList();
}

void TIniManager::GetBody(const QString &aDesc, TTagOrd aSecOrd, TTagOrd aHeadOrd) {
    FText = RenderDocument(*this, aDesc, aSecOrd, aHeadOrd);
    FRendered = true;
    FLoaded.clear();
}

bool TIniManager::writeRendered(const QString &aFileName, const QString &aText,
                                const char *aStep) {
    SetTraceStep(QString::fromLatin1(aStep));
    TTextEncoding encoding = FEncoding;
    const QByteArray bytes = EncodeText(aText, encoding);
    QString error;
    if (!WriteFileAtomically(aFileName, bytes, &error)) {
        ReportError(QStringLiteral("não foi possível gravar %1: %2").arg(aFileName, error));
        return false;
    }
    FEncoding = encoding;
    return true;
}

bool TIniManager::Save(const QString &aDesc, TTagOrd aSecOrd, TTagOrd aHeadOrd) {
    GetBody(aDesc, aSecOrd, aHeadOrd);
    SetTrace(kUnitManager, QStringLiteral("Save"), QStringLiteral("Manager save"));
    return writeRendered(FullFileName(), FText, "Manager save");
}

bool TIniManager::Backup(const QString &aDesc) {
    GetBody(aDesc, toNone, toNone);
    SetTrace(kUnitManager, QStringLiteral("Backup"), QStringLiteral("Manager backup"));
    const QString dated = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
                          QLatin1String("\r\n") + FText;
    return writeRendered(withSeparator(FPath) + FFileName + QLatin1String(".iniBKP"), dated,
                         "Manager backup");
}
