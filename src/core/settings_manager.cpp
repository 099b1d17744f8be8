/*
 * Runs a settings document's life: it loads the file named by path, name and extension, builds
 * sections, headers and keys from it, and renders and writes them back. buildStructure reads the
 * bytes through load and settles their encoding into one UTF-8 text held by the key store, then
 * hands it to parseDocument. An empty or structureless file goes to damaged, which can rename it
 * aside. m_loadState, set by load, unreadable and damaged, decides through mayWrite whether save
 * and backup may write. Section lookups and writes move a shared cursor (m_section, m_secIndex,
 * m_key) that later calls rely on.
 */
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

// Adds the native separator unless the path is empty or already ends in either slash, so "" stays
// as it is and "C:\cfg\" gets no second one.
QString withSeparator(const QString &path) {
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + QDir::separator();
}

QString shortName(const QString &fileName) {
    return QFileInfo(fileName).fileName();
}

// Files the user was already told about in this run: an unreadable file is said once however
// often it is opened, and a file that cannot be written once until a save of it succeeds again.
QSet<QString> &toldUnreadable() {
    // One set for the whole process, shared by every document and keyed by full file name.
    static QSet<QString> files;
    return files;
}
QSet<QString> &toldUnwritable() {
    static QSet<QString> files;
    return files;
}
} // namespace

// Implemented in settings_reader.cpp and settings_writer.cpp.
void parseDocument(TIniManager &doc);
QByteArray renderDocument(TIniManager &doc, const QString &desc, TTagOrd secOrd, TTagOrd headOrd);

// Sets only the path parts and a fresh key store. The unnamed int only tells this overload apart;
// the other constructors finish by building the structure.
TIniManager::TIniManager(const QString &path, const QString &fileName, const QString &ext, int)
    : m_path(path), m_fileName(fileName), m_fileExt(ext), m_store(std::make_unique<TKeyStore>()) {}

// Reads from disk, so a damaged file is handled by the given policy.
TIniManager::TIniManager(const QString &path, const QString &fileName, const QString &ext,
                         TDamagedFile damaged)
    : TIniManager(path, fileName, ext, 0) {
    m_damaged = damaged;
    buildStructure(false);
}

// Builds from lines joined with CR LF instead of from the disk. Nothing is loaded, so the result
// is never treated as damaged or renamed aside.
TIniManager::TIniManager(const QString &path, const QStringList &strings, const QString &fileName,
                         const QString &ext)
    : TIniManager(path, fileName, ext, 0) {
    m_loaded = joinLinesCrLf(strings).toUtf8();
    buildStructure(true);
}

std::unique_ptr<TIniManager> TIniManager::fromBytes(const QByteArray &bytes, const QString &path,
                                                    const QString &fileName, const QString &ext) {
    std::unique_ptr<TIniManager> doc(new TIniManager(path, fileName, ext, 0));
    doc->m_loaded = bytes; // shared, not copied
    doc->buildStructure(true);
    return doc;
}

TIniManager::~TIniManager() = default;

// Path "cfg", name "app" and extension ".ini" give "cfg/app.ini" where the native separator is
// '/'.
QString TIniManager::fullFileName() const {
    return withSeparator(m_path) + m_fileName + m_fileExt;
}

// Clears every earlier result first, so a failed load leaves no old text behind. A missing file
// returns false in lsMissing with no report. Success means more bytes than the byte order mark, so
// an empty or mark-only file returns false in lsRead, which buildStructure treats as damaged.
bool TIniManager::load() {
    setTrace(kUnitManager, QStringLiteral("Load"), QStringLiteral("Manager load"));
    m_loaded.clear();
    m_text.clear();
    m_rendered = false;
    m_loadState = lsMissing;
    m_keptAsideAs.clear();
    m_loadError.clear();
    const QString name = fullFileName();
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
    m_loaded = file.readAll();
    // readAll can stop short on an error, so the device is checked after it.
    if (file.error() != QFileDevice::NoError) {
        m_loaded.clear();
        unreadable(QStringLiteral("erro de leitura: ") + file.errorString());
        return false;
    }
    m_loadState = lsRead;
    return m_loaded.size() > markSize(detectEncoding(m_loaded));
}

// Logs on every call but alerts only the first time per file name. lsUnreadable then blocks every
// later write through mayWrite.
void TIniManager::unreadable(const QString &why) {
    m_loadState = lsUnreadable;
    m_loadError = why;
    const QString name = fullFileName();
    reportError(
        QStringLiteral("não foi possível ler %1 (%2); o arquivo não será gravado").arg(name, why));
    if (toldUnreadable().contains(name))
        return;
    toldUnreadable().insert(name);
    showAlert(QStringLiteral("Não foi possível ler o arquivo %1 (%2). Valores padrão foram usados "
                             "e o arquivo não será alterado.")
                  .arg(shortName(name), why),
              talWarning);
}

// A file that holds no document: kept aside under a new name, so that nothing the user had is
// lost when a fresh document is saved in its place.
void TIniManager::damaged() {
    m_loadState = lsDamaged;
    m_loaded.clear();
    const QString name = fullFileName();
    // The damaged state with no aside name makes mayWrite refuse, so the file is never
    // overwritten.
    if (m_damaged == TDamagedFile::Leave) {
        reportError(QStringLiteral("%1 não contém um documento; não será gravado").arg(name));
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = name + QStringLiteral(".danificado-") + stamp;
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = name + QStringLiteral(".danificado-") + stamp + u'-' + QString::number(n);
    // If the rename fails, the file is treated as unreadable, so nothing may overwrite it.
    if (!QFile::rename(name, aside)) {
        unreadable(QStringLiteral("danificado, e não pôde ser guardado à parte"));
        return;
    }
    m_keptAsideAs = aside;
    reportError(QStringLiteral("%1 estava danificado; guardado como %2").arg(name, aside));
    showAlert(QStringLiteral("O arquivo %1 estava danificado e foi guardado como %2. Valores "
                             "padrão foram usados.")
                  .arg(shortName(name), shortName(aside)),
              talWarning);
}

// Refuses after an unreadable file, and after a damaged one unless it was renamed aside; missing
// and read files may be written.
bool TIniManager::mayWrite() const {
    return m_loadState != lsUnreadable && (m_loadState != lsDamaged || !m_keptAsideAs.isEmpty());
}

// With noLoad the bytes must already be in m_loaded. Otherwise a failed load returns early, and
// only the empty-file case is damaged, while missing and unreadable files leave the document
// empty.
void TIniManager::buildStructure(bool noLoad) {
    m_structured = false;
    if (!noLoad && !load()) {
        if (m_loadState == lsRead) // an empty file
            damaged();
        return;
    }
    if (!m_store->file().isEmpty()) {
        // Read again over a document: what it holds stops pointing into the old text.
        for (const auto &section : m_sections) {
            for (TIniKey *key : section->m_keys)
                key->detach();
            for (const auto &header : section->m_headers)
                for (TIniKey *key : header->m_keys)
                    key->detach();
        }
        m_store->detachFile();
    }
    // One UTF-8 text: the file's own bytes when they are UTF-8, decoded once otherwise.
    bool mixed = false;
    // UTF-16 is decoded from the whole buffer, mark included; the other conversions take only the
    // body after the mark. The last branch gives the store the loaded bytes themselves, with the
    // mark's length as the start, instead of a converted text.
    m_encoding = detectEncoding(m_loaded, &mixed);
    const qsizetype mark = markSize(m_encoding);
    const QByteArrayView body = QByteArrayView(m_loaded).sliced(mark);
    if (m_encoding == TTextEncoding::Utf16LE || m_encoding == TTextEncoding::Utf16BE)
        m_store->setFile(decodeText(m_loaded).text.toUtf8());
    else if (mixed) // UTF-8 with stray Windows-1252 bytes: each read as what it is
        m_store->setFile(decodeMixed(body).toUtf8());
    else if (m_encoding == TTextEncoding::Windows1252)
        m_store->setFile(decode1252(body).toUtf8());
    else if (m_encoding == TTextEncoding::Utf8Bom && !body.isValidUtf8())
        m_store->setFile(decodeUtf8(body).toUtf8());
    else
        m_store->setFile(m_loaded, mark);
    parseDocument(*this);
    // A loaded file where the reader found no Section or Manager line is damaged too; texts built
    // from memory never are.
    if (!noLoad && !m_structured)
        damaged();
}

// After getBody this is the rendered UTF-8 text; before it, the loaded bytes decoded by their own
// encoding.
QString TIniManager::text() const {
    return m_rendered ? decodeUtf8(m_text) : decodeText(m_loaded).text;
}

QStringList TIniManager::body() const {
    return splitLines(text());
}

TIniSection *TIniManager::sectionAt(int index) const {
    return index >= 0 && index < secCount() ? m_sections[size_t(index)].get() : nullptr;
}

// On a miss the cursor keeps its previous section.
bool TIniManager::getSection(QStringView name) {
    const int i = sectionIndexOf(name);
    if (i < 0)
        return false;
    m_secIndex = i;
    m_section = m_sections[size_t(i)].get();
    return true;
}

// With no sections the previous list is left as it was rather than emptied.
void TIniManager::getSectionList() {
    if (m_sections.empty())
        return;
    m_sectionList.clear();
    m_sectionList.reserve(secCount());
    for (const auto &section : m_sections)
        m_sectionList.append(section->nome());
}

// Reuses a section found under that name; otherwise it appends one whose name is interned in the
// store. Either way the section becomes current.
void TIniManager::createSection(const QString &name) {
    if (getSection(name))
        return;
    m_sections.push_back(std::make_unique<TIniSection>(m_store->intern(name), *m_store));
    m_secIndex = secCount() - 1;
    m_section = m_sections.back().get();
    m_sectionNames.added(m_section->fold(), m_secIndex);
}

// Checks the current section first, so a run of writes to one section needs no lookup; "Nome" and
// "NOME" count as the same.
TIniSection *TIniManager::sectionFor(const QString &name) {
    if (!m_section || !sameName(m_section->nome(), name))
        createSection(name);
    return m_section;
}

void TIniManager::delSection(QStringView name, bool value) {
    if (getSection(name))
        m_section->m_deleted = value;
}

void TIniManager::clear() {
    m_sections.clear();
    // The old store goes only after the sections built on it have been destroyed. m_rendered set
    // to true makes text() return the empty m_text instead of decoding anything.
    m_store = std::make_unique<TKeyStore>();
    m_sectionNames.clear();
    m_section = nullptr;
    m_secIndex = -1;
    m_key = nullptr;
    m_loaded.clear();
    m_text.clear();
    m_rendered = true;
}

// m_key is taken from the section afterwards, so the document's cursor names the key just written.
void TIniManager::writeKey(const QString &sectionArg, const QString &key, const TKeyValue &value,
                           TKeyType tipo, const QString &header) {
    TIniSection *section = sectionFor(sectionArg);
    section->writeKey(key, value, tipo, header);
    m_key = section->m_key;
}

void TIniManager::writeMult(const QString &sectionArg, const QString &key, const QStringList &value,
                            const QString &header) {
    TIniSection *section = sectionFor(sectionArg);
    section->writeMult(key, value, ktMult, header);
    m_key = section->m_key;
}

// Returns a copy: the stored key when found, or else a new key with the default text and type that
// is not added to the document. m_key becomes the found key, or null.
TIniKey TIniManager::readKey(QStringView section, QStringView keyArg, QStringView header,
                             const QString &defaultValue, TKeyType defType) {
    const int s = sectionIndexOf(section);
    TIniKey *key = s < 0 ? nullptr : m_sections[size_t(s)]->readKey(keyArg, header);
    m_key = key;
    if (key)
        return *key;
    return TIniKey(keyArg.toString(), TKeyValue(defaultValue), defType);
}

// A missing section or key gives an empty list.
QStringList TIniManager::readMult(QStringView section, QStringView key, QStringView header) {
    const int s = sectionIndexOf(section);
    const QStringList *items = s < 0 ? nullptr : m_sections[size_t(s)]->readMult(key, header);
    return items ? *items : QStringList();
}

// Rendering drops the loaded bytes, so text() shows the rendered form from now on.
void TIniManager::getBody(const QString &desc, TTagOrd secOrd, TTagOrd headOrd) {
    m_text = renderDocument(*this, desc, secOrd, headOrd);
    m_rendered = true;
    m_loaded.clear();
}

// Writes in the encoding the file was read in, so a Windows-1252 file stays Windows-1252.
bool TIniManager::writeRendered(const QString &fileName, const QByteArray &utf8, const char *step) {
    setTraceStep(QString::fromLatin1(step));
    if (!mayWrite()) {
        reportError(QStringLiteral("%1 não foi lido; não será gravado").arg(fullFileName()));
        return false;
    }
    // UTF-8 as rendered; other encodings through text.
    TTextEncoding encoding = m_encoding;
    // Plain UTF-8 is written as rendered, a BOM is prepended for Utf8Bom, and any other encoding
    // goes through encodeText.
    QByteArray bytes;
    if (encoding == TTextEncoding::Utf8)
        bytes = utf8;
    else if (encoding == TTextEncoding::Utf8Bom)
        bytes = QByteArray("\xEF\xBB\xBF") + utf8;
    else
        bytes = encodeText(decodeUtf8(utf8), encoding);
    QString error;
    // The error text goes into both the log and the alert; the alert is given once per file name
    // until a write to it succeeds.
    if (!writeFileAtomically(fileName, bytes, &error)) {
        reportError(QStringLiteral("não foi possível gravar %1: %2").arg(fileName, error));
        if (!toldUnwritable().contains(fileName)) {
            toldUnwritable().insert(fileName);
            showAlert(QStringLiteral("Não foi possível gravar o arquivo %1 (%2). O arquivo "
                                     "anterior foi mantido.")
                          .arg(shortName(fileName), error),
                      talWarning);
        }
        return false;
    }
    toldUnwritable().remove(fileName);
    m_encoding = encoding;
    return true;
}

// Renders before writing, so a refused or failed write still leaves the document rendered and its
// loaded bytes dropped.
bool TIniManager::save(const QString &desc, TTagOrd secOrd, TTagOrd headOrd) {
    getBody(desc, secOrd, headOrd);
    setTrace(kUnitManager, QStringLiteral("Save"), QStringLiteral("Manager save"));
    return writeRendered(fullFileName(), m_text, "Manager save");
}

// Renders with toNone for both orders, puts the current date in the locale's short format and a CR
// LF in front, and writes the result beside the document under the file name with ".iniBKP"
// instead of its extension.
bool TIniManager::backup(const QString &desc) {
    getBody(desc, toNone, toNone);
    setTrace(kUnitManager, QStringLiteral("Backup"), QStringLiteral("Manager backup"));
    const QByteArray dated =
        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toUtf8() + "\r\n" + m_text;
    return writeRendered(withSeparator(m_path) + m_fileName + QLatin1String(".iniBKP"), dated,
                         "Manager backup");
}
