/*
 * Wraps the platform file-replace calls for Qt callers. Each writer rejects an empty name and
 * encodes the path to the local 8-bit form with QFile::encodeName. It then hands the bytes to the
 * platform layer and, on failure, turns the failure code into a Portuguese message through
 * reasonText.
 */
#include "core/atomic_file.h"

#include "platform/file_replace.h"

#include <QFile>

using norva::platform::TFileFailure;

namespace {

// Known failure codes get a fixed user-facing phrase; None and Other fall through to the generic
// text built from the system string.
QString reasonText(const norva::platform::TFileReplaceResult &result) {
    switch (result.failure) {
    case TFileFailure::NoSpace:
        return QStringLiteral("não há espaço livre no disco");
    case TFileFailure::NoPermission:
        return QStringLiteral("sem permissão de escrita");
    case TFileFailure::ReadOnly:
        return QStringLiteral("o disco é somente leitura");
    case TFileFailure::TooLarge:
        return QStringLiteral("arquivo grande demais");
    case TFileFailure::NotFound:
        return QStringLiteral("a pasta não existe");
    case TFileFailure::None:
    case TFileFailure::Other:
        break;
    }
    return QStringLiteral("erro do sistema: ") + QString::fromLocal8Bit(result.system.c_str());
}

} // namespace

bool writeFileAtomically(const QString &fileName, const QByteArray &bytes, QString *error) {
    if (fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("nome de arquivo vazio");
        return false;
    }
    const auto result = norva::platform::replaceFile(QFile::encodeName(fileName).toStdString(),
                                                     bytes.constData(), size_t(bytes.size()));
    // error is filled only on failure; on success whatever it already held stays untouched.
    if (!result.ok() && error)
        *error = reasonText(result);
    return result.ok();
}

bool writeSecretFileAtomically(const QString &fileName, const QByteArray &bytes, QString *error) {
    if (fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("nome de arquivo vazio");
        return false;
    }
    const auto result = norva::platform::replaceFileOwnerOnly(
        QFile::encodeName(fileName).toStdString(), bytes.constData(), size_t(bytes.size()));
    if (!result.ok() && error)
        *error = reasonText(result);
    return result.ok();
}
