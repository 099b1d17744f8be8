/*
 * Builds version texts for an executable from a table compiled into the program, not from the file
 * itself. isOwnExecutable decides whether path is the running program. Only then does
 * ownVersionTable supply name/value pairs, which readVersionInfo copies into the fixed
 * TVersionInfo layout and fileVersionList turns into ten labelled lines. versionValue reads back
 * the layout that readVersionInfo fills.
 */
#include "core/version_info.h"

#include "core/settings_document.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef NORVA_VERSION
#error "NORVA_VERSION comes from the norva_flags target"
#endif

namespace {

// Only the language with this id is given values; lookups for the others find nothing.
const QString kOwnLanguage = QStringLiteral("0416");

struct TVersionValue {
    const char *name;
    QString value;
};

bool isOwnExecutable(const QString &path) {
    if (path.isEmpty() || !QCoreApplication::instance())
        return false;
    // canonicalFilePath resolves links and is empty for a missing file, so the empty check keeps a
    // missing path from matching.
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !own.isEmpty() && QFileInfo(path).canonicalFilePath() == own;
}

// The string table the program carries for itself. No comments entry: we have none to give.
QList<TVersionValue> ownVersionTable() {
    const QString version = QStringLiteral(NORVA_VERSION);
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return {
        {"CompanyName", QStringLiteral("Norva")},
        {"FileDescription", QStringLiteral("Norva Tools")},
        {"FileVersion", version},
        {"InternalName", QStringLiteral("norva-tools")},
        {"OriginalFilename", exe},
        {"ProductName", QStringLiteral("Norva Tools")},
        {"ProductVersion", version},
    };
}

// Like the string tables of version resources: UTF-16 names and values, each with its terminator.
int tableSize(const QList<TVersionValue> &table) {
    int size = 0;
    for (const TVersionValue &v : table)
        size += int(qstrlen(v.name) + v.value.size() + 2) * 2;
    return size;
}

// The value named name in table, or nothing. Names compare ignoring ASCII case.
const QString *lookUp(const QList<TVersionValue> &table, const QString &name) {
    // The returned pointer points into table, so it is valid only while that table lives.
    for (const TVersionValue &v : table)
        if (sameName(QString::fromLatin1(v.name), name))
            return &v.value;
    return nullptr;
}

} // namespace

TVersionInfo readVersionInfo(const QString &path) {
    const bool own = isOwnExecutable(path);
    const QList<TVersionValue> table = own ? ownVersionTable() : QList<TVersionValue>();
    TVersionInfo info;
    // info is cleared for each language, so the result holds only the last language tried.
    for (const TVersionLanguage &language : kVersionLanguages) {
        info.fill(QString());
        if (!own) {
            // A file that is not the program finds no values, so the loop runs through every
            // language and ends with this state text.
            info[0] = QStringLiteral("Versão não encontrada");
            continue;
        }
        info[0] = QStringLiteral("VersionInfoSize = ");
        // The size is stored on every pass, whether or not this language yields values.
        info[20] = QString::number(tableSize(table));
        const bool tableLanguage = QLatin1String(language.id) == kOwnLanguage;
        for (int j = 1; j <= 10; ++j) {
            const QString name = QString::fromLatin1(kVersionValueNames[j - 1]);
            // Only language 0416 looks values up. For 0409, entry 1 stays empty and the loop moves
            // on; at 0416, CompanyName fills entry 1 and the break ends the search.
            const QString *value = tableLanguage ? lookUp(table, name) : nullptr;
            if (value) {
                info[j] = name + QStringLiteral(" = ");
                info[j + 20] = *value;
            }
        }
        info[0] = QStringLiteral("Informações sobre o arquivo");
        if (!info[1].isEmpty())
            break;
    }
    return info;
}

QString versionValue(const QString &name, const TVersionInfo &array) {
    const QString wanted = name + QStringLiteral(" = ");
    // For "FileVersion", entry 3 holds "FileVersion = " and entry 23 holds its value. Entries that
    // stay empty never equal a "Name = " text.
    for (int i = 1; i <= 19; ++i)
        if (sameName(array[i], wanted))
            return array[i + 20];
    return QStringLiteral("None");
}

QStringList fileVersionList(const QString &path) {
    static const char *const kLabels[] = {
        "CompanyName",     "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
        "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments",
    };
    // Any other file gets an empty table, so each of its lines ends in " - " with no value.
    const QList<TVersionValue> table =
        isOwnExecutable(path) ? ownVersionTable() : QList<TVersionValue>();
    QStringList lines;
    for (const char *label : kLabels) {
        const QString name = QString::fromLatin1(label);
        const QString *value = lookUp(table, name);
        lines << name + QStringLiteral(" - ") + (value ? *value : QString());
    }
    return lines;
}
