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

QLabel *plainLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The locale's long time form without its time-zone field: "HH:mm:ss" for pt_BR.
QString timeFormatWithoutZone(const QLocale &locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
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

QString dateTimeText(const QDateTime &time, const QLocale &locale) {
    if (!time.isValid())
        return kNotAvailable;
    const QDateTime local = time.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(local.time(), timeFormatWithoutZone(locale));
}

// "rwxr-xr-x" from the owner, group and others bits.
QString permissionText(QFile::Permissions permissions) {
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
        text.append(QLatin1Char(permissions.testFlag(bit.flag) ? bit.letter : '-'));
    return text;
}

QString nameOrId(const QString &name, uint id) {
    if (!name.isEmpty())
        return name;
    return id == uint(-2) ? kNotAvailable : QString::number(id);
}

} // namespace

TfrmFileProperties::TfrmFileProperties(const QString &path, QWidget *parent, const QLocale &locale)
    : QDialog(parent), m_path(path) {
    setObjectName(QStringLiteral("frmFileProperties"));
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    setWindowTitle(QStringLiteral("Propriedades - ") + name);
    setMinimumWidth(420);

    // A link whose target is gone still is a file of its own.
    m_found = !path.isEmpty() && (info.exists() || info.isSymLink());
    m_folder = info.absolutePath();

    auto *layout = new QVBoxLayout(this);
    if (!m_found) {
        m_naoEncontradoLabel =
            plainLabel(QStringLiteral("O arquivo não foi encontrado: ") + path, this);
        m_naoEncontradoLabel->setWordWrap(true);
        m_naoEncontradoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_naoEncontradoLabel);
    } else {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setColumnStretch(1, 1);
        layout->addLayout(grid);
        // Properties of the target, as the desktop's file managers show them for a link.
        const bool targetThere = info.exists();
        addField(QStringLiteral("Nome"), name);
        addField(QStringLiteral("Pasta"), QDir::toNativeSeparators(m_folder));
        QMimeDatabase mimes;
        const QMimeType mime = targetThere ? mimes.mimeTypeForFile(info)
                                           : mimes.mimeTypeForName(QStringLiteral("inode/symlink"));
        addField(QStringLiteral("Tipo"), mime.comment().isEmpty() ? mime.name() : mime.comment());
        // A folder's own size is that of its entry table, not of what it holds: not shown.
        if (!info.isDir()) {
            addField(QStringLiteral("Tamanho"),
                     targetThere
                         ? QStringLiteral("%1 (%2 bytes)")
                               .arg(formatSize(info.size(), locale), locale.toString(info.size()))
                         : kNotAvailable);
        }
        addField(QStringLiteral("Criado em"),
                 dateTimeText(info.fileTime(QFile::FileBirthTime), locale));
        addField(QStringLiteral("Modificado em"),
                 dateTimeText(info.fileTime(QFile::FileModificationTime), locale));
        addField(QStringLiteral("Último acesso"),
                 dateTimeText(info.fileTime(QFile::FileAccessTime), locale));
        addField(QStringLiteral("Proprietário"),
                 targetThere ? nameOrId(info.owner(), info.ownerId()) : kNotAvailable);
        addField(QStringLiteral("Grupo"),
                 targetThere ? nameOrId(info.group(), info.groupId()) : kNotAvailable);
        addField(QStringLiteral("Permissões"),
                 targetThere ? permissionText(info.permissions()) : kNotAvailable);
        if (info.isSymLink())
            addField(QStringLiteral("Destino do link"),
                     QDir::toNativeSeparators(info.symLinkTarget()));

        for (int row = 0; row < m_fields.size(); ++row) {
            auto *caption = plainLabel(m_fields.at(row).first, this);
            caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            grid->addWidget(caption, row, 0);
            grid->addWidget(m_fields.at(row).second, row, 1);
        }
    }
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    m_abrirPastaButton = new QPushButton(QStringLiteral("Abrir pasta"), this);
    m_abrirPastaButton->setEnabled(QFileInfo(m_folder).isDir());
    m_fecharButton = new QPushButton(QStringLiteral("Fechar"), this);
    m_fecharButton->setDefault(true);
    buttons->addWidget(m_abrirPastaButton);
    buttons->addStretch(1);
    buttons->addWidget(m_fecharButton);
    layout->addLayout(buttons);

    connect(m_abrirPastaButton, &QPushButton::clicked, this, &TfrmFileProperties::abrirPasta);
    connect(m_fecharButton, &QPushButton::clicked, this, &QDialog::close);
}

QStringList TfrmFileProperties::fieldCaptions() const {
    QStringList captions;
    for (const auto &field : m_fields)
        captions.append(field.first);
    return captions;
}

QString TfrmFileProperties::fieldText(const QString &caption) const {
    for (const auto &field : m_fields)
        if (field.first == caption)
            return field.second->text();
    return QString();
}

void TfrmFileProperties::addField(const QString &caption, const QString &valueArg) {
    // Outside text (names, paths, owners): plain text, never markup.
    auto *value = plainLabel(valueArg, this);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fields.append({caption, value});
}

void TfrmFileProperties::abrirPasta() {
    shellOpenItem(this, m_folder, QStringLiteral("Folder"), m_folder);
}

void showFileProperties(QWidget *parent, const QString &path) {
    auto *dialog = new TfrmFileProperties(path, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
