/*
 * Maps file extensions to the four playlist formats and back, gives each format its display text,
 * and turns a save outcome into the message shown to the user.
 */
#include "media/playlist_types.h"

#include "core/file_classes.h"
#include "core/util_text.h"

QString TPlayListSaveResult::message() const {
    switch (outcome) {
    case TPlayListSaveOutcome::Written:
        return QString();
    case TPlayListSaveOutcome::InvalidType:
        return QStringLiteral("Tipo inválido! Não salvou o arquivo...");
    case TPlayListSaveOutcome::WriteError:
        break;
    }
    // Only WriteError reaches this line; it prefixes the writer's own error text.
    return QStringLiteral("Erro: ") + error;
}

TKPLUFileTypes playListTypeOf(const QString &path) {
    // The extension is compared upper-cased, so ".m3u", ".M3U" and ".M3u" all give ftm3u; any
    // other extension gives ftDesconhecido.
    const QString ext = asciiUpperCase(fileExtension(path));
    if (ext == u".M3U")
        return ftm3u;
    if (ext == u".PLS")
        return ftpls;
    if (ext == u".RMP")
        return ftrmp;
    if (ext == u".WPL")
        return ftwpl;
    return ftDesconhecido;
}

QString playListExtension(TKPLUFileTypes type) {
    switch (type) {
    case ftm3u:
        return QStringLiteral(".m3u");
    case ftwpl:
        return QStringLiteral(".wpl");
    case ftpls:
        return QStringLiteral(".pls");
    case ftrmp:
        return QStringLiteral(".rmp");
    case ftDesconhecido:
        break;
    }
    // Empty for ftDesconhecido; the string saveAs refuses unknown types before it asks for an
    // extension.
    return QString();
}

QString playListTypeText(TKPLUFileTypes type) {
    switch (type) {
    case ftm3u:
        return QStringLiteral("M3U file");
    case ftwpl:
        return QStringLiteral("WPL file");
    case ftpls:
        return QStringLiteral("PLS file");
    case ftrmp:
        return QStringLiteral("RMP file");
    case ftDesconhecido:
        break;
    }
    return QStringLiteral("Desconhecido");
}
