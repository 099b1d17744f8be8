#include "core/settings_document.h"

#include "core/alert.h"
#include "core/atomic_file.h"
#include "core/exception.h"
#include "core/trace_context.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {
const QString kUnitManager = QStringLiteral("uManager");

// Larger files are not settings documents; refusing them keeps memory bounded.
constexpr qint64 kMaxDocumentBytes = qint64(512) << 20;

QString withSeparator(const QString &aPath) {
    if (aPath.isEmpty() || aPath.endsWith(u'/') || aPath.endsWith(u'\\'))
        return aPath;
    return aPath + QDir::separator();
}

QString shortName(const QString &aFileName) { return QFileInfo(aFileName).fileName(); }

// Files the user was already told about in this run: an unreadable file is said once however
// often it is opened, and a file that cannot be written once until a save of it succeeds again.
QSet<QString> &toldUnreadable() {
    static QSet<QString> files;
    return files;
}
QSet<QString> &toldUnwritable() {
    static QSet<QString> files;
    return files;
}
} // namespace

// Implemented in settings_reader.cpp and settings_writer.cpp.
void ParseDocument(TIniManager &aDoc, QByteArrayView aBytes, bool aIs1252);
QString RenderDocument(TIniManager &aDoc, const QString &aDesc, TTagOrd aSecOrd,
                       TTagOrd aHeadOrd);

TIniManager::TIniManager(const QString &aPath, const QString &aFileName, const QString &aExt, int)
    : FPath(aPath), FFileName(aFileName), FFileExt(aExt), FArena(std::make_unique<TKeyArena>()) {}

TIniManager::TIniManager(const QString &aPath, const QString &aFileName, const QString &aExt,
                         TDamagedFile aDamaged)
    : TIniManager(aPath, aFileName, aExt, 0) {
    FDamaged = aDamaged;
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
    FLoadState = lsMissing;
    FKeptAsideAs.clear();
    FLoadError.clear();
    const QString name = FullFileName();
    const QFileInfo info(name);
    if (!info.exists())
        return false;
    if (!info.isFile()) {
        unreadable(QStringLiteral("não é um arquivo"));
        return false;
    }
    if (info.size() > kMaxDocumentBytes) {
        unreadable(QStringLiteral("grande demais: %1 bytes").arg(info.size()));
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable(file.error() == QFileDevice::PermissionsError
                       ? QStringLiteral("sem permissão de leitura")
                       : QStringLiteral("erro de leitura: ") + file.errorString());
        return false;
    }
    FLoaded = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FLoaded.clear();
        unreadable(QStringLiteral("erro de leitura: ") + file.errorString());
        return false;
    }
    FLoadState = lsRead;
    return FLoaded.size() > MarkSize(DetectEncoding(FLoaded));
}

void TIniManager::unreadable(const QString &aWhy) {
    FLoadState = lsUnreadable;
    FLoadError = aWhy;
    const QString name = FullFileName();
    ReportError(QStringLiteral("não foi possível ler %1 (%2); o arquivo não será gravado")
                    .arg(name, aWhy));
    if (toldUnreadable().contains(name))
        return;
    toldUnreadable().insert(name);
    ShowAlert(QStringLiteral("Não foi possível ler o arquivo %1 (%2). Valores padrão foram usados "
                             "e o arquivo não será alterado.")
                  .arg(shortName(name), aWhy),
              talWarning);
}

// A file that holds no document: kept aside under a new name, so that nothing the user had is
// lost when a fresh document is saved in its place.
void TIniManager::damaged() {
    FLoadState = lsDamaged;
    FLoaded.clear();
    const QString name = FullFileName();
    if (FDamaged == TDamagedFile::Leave) {
        ReportError(QStringLiteral("%1 não contém um documento; não será gravado").arg(name));
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = name + QStringLiteral(".danificado-") + stamp;
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = name + QStringLiteral(".danificado-") + stamp + u'-' + QString::number(n);
    if (!QFile::rename(name, aside)) {
        unreadable(QStringLiteral("danificado, e não pôde ser guardado à parte"));
        return;
    }
    FKeptAsideAs = aside;
    ReportError(QStringLiteral("%1 estava danificado; guardado como %2").arg(name, aside));
    ShowAlert(QStringLiteral("O arquivo %1 estava danificado e foi guardado como %2. Valores "
                             "padrão foram usados.")
                  .arg(shortName(name), shortName(aside)),
              talWarning);
}

bool TIniManager::MayWrite() const {
    return FLoadState != lsUnreadable && (FLoadState != lsDamaged || !FKeptAsideAs.isEmpty());
}

void TIniManager::BuildStructure(bool aNoLoad) {
    FStructured = false;
    if (!aNoLoad && !Load()) {
        if (FLoadState == lsRead) // an empty file
            damaged();
        return;
    }
    bool mixed = false;
    FEncoding = DetectEncoding(FLoaded, &mixed);
    const QByteArrayView body = QByteArrayView(FLoaded).sliced(MarkSize(FEncoding));
    if (FEncoding == TTextEncoding::Utf16LE || FEncoding == TTextEncoding::Utf16BE) {
        const QByteArray utf8 = DecodeText(FLoaded).text.toUtf8();
        ParseDocument(*this, utf8, false);
    } else if (mixed) {
        // UTF-8 with stray Windows-1252 bytes: each read as what it is, saved as UTF-8.
        const QByteArray utf8 = DecodeMixed(body).toUtf8();
        ParseDocument(*this, utf8, false);
    } else {
        ParseDocument(*this, body, FEncoding == TTextEncoding::Windows1252);
    }
    if (!aNoLoad && !FStructured)
        damaged();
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
    if (!MayWrite()) {
        ReportError(QStringLiteral("%1 não foi lido; não será gravado").arg(FullFileName()));
        return false;
    }
    TTextEncoding encoding = FEncoding;
    const QByteArray bytes = EncodeText(aText, encoding);
    QString error;
    if (!WriteFileAtomically(aFileName, bytes, &error)) {
        ReportError(QStringLiteral("não foi possível gravar %1: %2").arg(aFileName, error));
        if (!toldUnwritable().contains(aFileName)) {
            toldUnwritable().insert(aFileName);
            ShowAlert(QStringLiteral("Não foi possível gravar o arquivo %1 (%2). O arquivo "
                                     "anterior foi mantido.")
                          .arg(shortName(aFileName), error),
                      talWarning);
        }
        return false;
    }
    toldUnwritable().remove(aFileName);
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
