#include "widgets/file_properties_dialog.h"

#include "core/util_format.h"
#include "widgets/shell_open.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotAvailable = QStringLiteral("Não disponível");

QLabel *PlainLabel(const QString &aText, QWidget *aParent) {
    auto *label = new QLabel(aText, aParent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The locale's long time form without its time-zone field: "HH:mm:ss" for pt_BR.
QString TimeFormatWithoutZone(const QLocale &aLocale) {
    const QString format = aLocale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            result.append(c);
    }
    return result.trimmed();
}

QString DateTimeText(const QDateTime &aTime, const QLocale &aLocale) {
    if (!aTime.isValid())
        return kNotAvailable;
    const QDateTime local = aTime.toLocalTime();
    return aLocale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           aLocale.toString(local.time(), TimeFormatWithoutZone(aLocale));
}

// "rwxr-xr-x" from the owner, group and others bits.
QString PermissionText(QFile::Permissions aPermissions) {
    struct TBit {
        QFile::Permission flag;
        char letter;
    };
    static const TBit kBits[] = {
        {QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
        {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
        {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'},
    };
    QString text;
    for (const TBit &bit : kBits)
        text.append(QLatin1Char(aPermissions.testFlag(bit.flag) ? bit.letter : '-'));
    return text;
}

QString NameOrId(const QString &aName, uint aId) {
    if (!aName.isEmpty())
        return aName;
    return aId == uint(-2) ? kNotAvailable : QString::number(aId);
}

} // namespace

TfrmFileProperties::TfrmFileProperties(const QString &aPath, QWidget *aParent,
                                       const QLocale &aLocale)
    : QDialog(aParent), FPath(aPath) {
    setObjectName(QStringLiteral("frmFileProperties"));
    const QFileInfo info(QDir::fromNativeSeparators(aPath));
    const QString name = info.fileName().isEmpty() ? aPath : info.fileName();
    setWindowTitle(QStringLiteral("Propriedades - ") + name);
    setMinimumWidth(420);

    // A link whose target is gone still is a file of its own.
    FFound = !aPath.isEmpty() && (info.exists() || info.isSymLink());
    FFolder = info.absolutePath();

    auto *layout = new QVBoxLayout(this);
    if (!FFound) {
        lblNaoEncontrado =
            PlainLabel(QStringLiteral("O arquivo não foi encontrado: ") + aPath, this);
        lblNaoEncontrado->setWordWrap(true);
        lblNaoEncontrado->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(lblNaoEncontrado);
    } else {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setColumnStretch(1, 1);
        layout->addLayout(grid);
        // Properties of the target, as the desktop's file managers show them for a link.
        const bool targetThere = info.exists();
        addField(QStringLiteral("Nome"), name);
        addField(QStringLiteral("Pasta"), QDir::toNativeSeparators(FFolder));
        QMimeDatabase mimes;
        const QMimeType mime = targetThere
                                   ? mimes.mimeTypeForFile(info)
                                   : mimes.mimeTypeForName(QStringLiteral("inode/symlink"));
        addField(QStringLiteral("Tipo"), mime.comment().isEmpty() ? mime.name() : mime.comment());
        // A folder's own size is that of its entry table, not of what it holds: not shown.
        if (!info.isDir()) {
            addField(QStringLiteral("Tamanho"),
                     targetThere ? QStringLiteral("%1 (%2 bytes)")
                                       .arg(FormatSize(info.size(), aLocale),
                                            aLocale.toString(info.size()))
                                 : kNotAvailable);
        }
        addField(QStringLiteral("Criado em"),
                 DateTimeText(info.fileTime(QFile::FileBirthTime), aLocale));
        addField(QStringLiteral("Modificado em"),
                 DateTimeText(info.fileTime(QFile::FileModificationTime), aLocale));
        addField(QStringLiteral("Último acesso"),
                 DateTimeText(info.fileTime(QFile::FileAccessTime), aLocale));
        addField(QStringLiteral("Proprietário"),
                 targetThere ? NameOrId(info.owner(), info.ownerId()) : kNotAvailable);
        addField(QStringLiteral("Grupo"),
                 targetThere ? NameOrId(info.group(), info.groupId()) : kNotAvailable);
        addField(QStringLiteral("Permissões"),
                 targetThere ? PermissionText(info.permissions()) : kNotAvailable);
        if (info.isSymLink())
            addField(QStringLiteral("Destino do link"),
                     QDir::toNativeSeparators(info.symLinkTarget()));

        for (int row = 0; row < FFields.size(); ++row) {
            auto *caption = PlainLabel(FFields.at(row).first, this);
            caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            grid->addWidget(caption, row, 0);
            grid->addWidget(FFields.at(row).second, row, 1);
        }
    }
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    btnAbrirPasta = new QPushButton(QStringLiteral("Abrir pasta"), this);
    btnAbrirPasta->setEnabled(QFileInfo(FFolder).isDir());
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setDefault(true);
    buttons->addWidget(btnAbrirPasta);
    buttons->addStretch(1);
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);

    connect(btnAbrirPasta, &QPushButton::clicked, this, &TfrmFileProperties::abrirPasta);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
}

QStringList TfrmFileProperties::FieldCaptions() const {
    QStringList captions;
    for (const auto &field : FFields)
        captions.append(field.first);
    return captions;
}

QString TfrmFileProperties::FieldText(const QString &aCaption) const {
    for (const auto &field : FFields)
        if (field.first == aCaption)
            return field.second->text();
    return QString();
}

void TfrmFileProperties::addField(const QString &aCaption, const QString &aValue) {
    // Outside text (names, paths, owners): plain text, never markup.
    auto *value = PlainLabel(aValue, this);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FFields.append({aCaption, value});
}

void TfrmFileProperties::abrirPasta() {
    ShellOpenItem(this, FFolder, QStringLiteral("Folder"), FFolder);
}

void ShowFileProperties(QWidget *aParent, const QString &aPath) {
    auto *dialog = new TfrmFileProperties(aPath, aParent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
