#include "core/atomic_file.h"

#include "platform/file_replace.h"

#include <QFile>

using norva::platform::TFileFailure;

namespace {

QString ReasonText(const norva::platform::TFileReplaceResult &aResult) {
    switch (aResult.failure) {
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
    return QStringLiteral("erro do sistema: ") + QString::fromLocal8Bit(aResult.system.c_str());
}

} // namespace

bool WriteFileAtomically(const QString &aFileName, const QByteArray &aBytes, QString *aError) {
    if (aFileName.isEmpty()) {
        if (aError)
            *aError = QStringLiteral("nome de arquivo vazio");
        return false;
    }
    const auto result = norva::platform::ReplaceFile(QFile::encodeName(aFileName).toStdString(),
                                                     aBytes.constData(), size_t(aBytes.size()));
    if (!result.ok() && aError)
        *aError = ReasonText(result);
    return result.ok();
}
