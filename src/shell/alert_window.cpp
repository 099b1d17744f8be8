/*
 * Holds the alert settings (title text and display time) and turns each alert into a desktop
 * notification pushed onto its own stack. The constructor registers the window as the global alert
 * sink. inicializar() binds it to "Alertas.ini" in the settings folder; before that call readIni
 * and writeIni do nothing. While holdAlerts(true) is in effect, incoming alerts are queued and
 * then replayed in order on release. Focus changes in the text entries are passed on as signals.
 */
#include "shell/alert_window.h"

#include "widgets/text_entry_watcher.h"

#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QVBoxLayout>
#include <utility>

#include <cmath>

#include "core/ini_file.h"
#include "core/trace_context.h"
#include "widgets/alert_notification.h"

namespace {
// Section and key names in "Alertas.ini". The duration is stored as a float and rounded back to
// whole milliseconds on reading.
const QString kSection = QStringLiteral("Alerta");
const QString kKeyDuration = QStringLiteral("Duracao");
const QString kKeyName = QStringLiteral("Nome");
// The spin box range in milliseconds, from half a second to ten minutes.
constexpr int kMinDuration = 500;
constexpr int kMaxDuration = 600000;

// The sink belongs to the window that registered last; an older one going away leaves it alone.
TfrmAlert *gSinkOwner = nullptr;
} // namespace

TfrmAlert::TfrmAlert(QWidget *parent) : TformBasic(QStringLiteral("Alertas do projeto"), parent) {
    setObjectName(QStringLiteral("frmAlert"));
    m_topBasicFrame->setFrameTopTitle(
        QStringLiteral("Norva Labs - Configuração do sistema de alertas"));

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_headerTextEdit = new QLineEdit(defaultName(), clientArea());
    m_headerTextEdit->setObjectName(QStringLiteral("edtHeaderText"));
    m_headerTextEdit->setMinimumWidth(220);
    form->addRow(QStringLiteral("Titulo básico"), m_headerTextEdit);

    auto *durationRow = new QHBoxLayout;
    m_durationSpin = new QSpinBox(clientArea());
    m_durationSpin->setObjectName(QStringLiteral("spinDuration"));
    m_durationSpin->setRange(kMinDuration, kMaxDuration);
    m_durationSpin->setSingleStep(100);
    m_durationSpin->setValue(kDefaultDuration);
    durationRow->addWidget(m_durationSpin);
    durationRow->addWidget(new QLabel(QStringLiteral("Milisegundos"), clientArea()));
    durationRow->addStretch(1);
    form->addRow(QStringLiteral("Tempo visível"), durationRow);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_aceitarButton = new QPushButton(QStringLiteral("Aceitar"), clientArea());
    m_aceitarButton->setObjectName(QStringLiteral("btnAceitar"));
    buttons->addWidget(m_aceitarButton);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Accepting only writes the file. The values in the controls are already the ones new
    // notifications read, even before they are saved.
    connect(m_aceitarButton, &QPushButton::clicked, this, [this] { writeIni(); });

    m_watcher = new TTextEntryWatcher(this);
    m_watcher->watch(m_headerTextEdit);
    m_watcher->watch(m_durationSpin);
    connect(m_watcher, &TTextEntryWatcher::focusEntered, this, &TfrmAlert::focusEntered);
    connect(m_watcher, &TTextEntryWatcher::focusLeft, this, &TfrmAlert::focusLeft);

    m_stack = new TAlertStack(this);
    // The window built last takes the sink. The destructor clears the sink only when this window
    // is still its owner.
    gSinkOwner = this;
    // Every alert raised through the sink goes through showAlert, so holding also applies to
    // alerts raised elsewhere.
    setAlertSink([this](const QString &mess, TAlertTypes tipo) { showAlert(mess, tipo); });
}

TfrmAlert::~TfrmAlert() {
    // The text boxes die after this object: their focus leaving must not reach it.
    disconnect(m_watcher, nullptr, this, nullptr);
    // An older window being destroyed must not remove the sink that a newer one registered.
    if (gSinkOwner == this) {
        gSinkOwner = nullptr;
        // An empty sink leaves alerts with nowhere to go, rather than calling a destroyed window.
        setAlertSink({});
    }
}

QString TfrmAlert::defaultName() {
    return QStringLiteral("Digite seu nome aqui");
}

// The suffix is appended to the user's title. For example, "Ana" at talWarning gives "Ana - Alerta
// vermelho". A value outside the four cases gives no suffix.
QString TfrmAlert::titleSuffix(TAlertTypes tipo) {
    switch (tipo) {
    case talBasic:
        return QStringLiteral(" - Alerta Basico");
    case talWarning:
        return QStringLiteral(" - Alerta vermelho");
    case talHelp:
        return QStringLiteral(" - Alerta auxiliar");
    case talInformation:
        return QStringLiteral(" - Alerta informativo");
    }
    return QString();
}

void TfrmAlert::inicializar(const QString &path) {
    // cleanPath removes any trailing separator, so "/cfg/" and "/cfg" both become "/cfg/" before
    // the file name is joined on.
    m_path = QDir::cleanPath(path) + QLatin1Char('/');
    m_inifileName = QDir(m_path).filePath(QStringLiteral("Alertas.ini"));
    m_ini = std::make_unique<TIniFile>(m_inifileName);
    // m_initiated must be set before readIni, which otherwise returns without reading.
    m_initiated = true;
    readIni();
}

void TfrmAlert::readIni() {
    if (!m_initiated)
        return;
    // The current default is used when the key is absent. A stored 9400.4 rounds to 9400, and the
    // spin box clamps any value outside 500..600000 into range.
    const double duration = m_ini->readFloat(kSection, kKeyDuration, kDefaultDuration);
    m_durationSpin->setValue(static_cast<int>(std::lround(duration)));
    m_headerTextEdit->setText(m_ini->readString(kSection, kKeyName, defaultName()));
}

bool TfrmAlert::writeIni() {
    if (!m_initiated)
        return false;
    setTrace(QStringLiteral("ufrmAlert"), QStringLiteral("writeIni"),
             QStringLiteral("Alertas.ini write"));
    m_ini->writeFloat(kSection, kKeyDuration, m_durationSpin->value());
    m_ini->writeString(kSection, kKeyName, m_headerTextEdit->text());
    // writeFloat and writeString only change the values in memory; updateFile is the step that
    // writes them to disk, and its failure is reported.
    if (m_ini->updateFile())
        return true;
    reportError(QStringLiteral("Não foi possível gravar ") + m_inifileName);
    return false;
}

// The title and display time are read from the controls at call time, so edits apply to the next
// alert even if they are not saved.
TAlertNotification *TfrmAlert::createAlerta(TAlertTypes tipo) {
    auto *notification = new TAlertNotification(this);
    notification->setTitle(m_headerTextEdit->text() + titleSuffix(tipo));
    notification->setDisplayTime(m_durationSpin->value());
    m_stack->add(notification);
    return notification;
}

void TfrmAlert::holdAlerts(bool hold) {
    // m_hold is cleared before the replay, so the replayed alerts are shown rather than queued
    // again.
    m_hold = hold;
    if (hold)
        return;
    // The queue is swapped out for an empty list before the loop, so any alert raised during the
    // replay goes through showAlert on its own and never touches the list being iterated.
    const auto held = std::exchange(m_held, {});
    for (const auto &[mess, tipo] : held)
        showAlert(mess, tipo);
}

// While held, the alert is only queued and appears at release, in the order it arrived.
void TfrmAlert::showAlert(const QString &mess, TAlertTypes tipo) {
    if (m_hold) {
        m_held.append({mess, tipo});
        return;
    }
    TAlertNotification *notification = createAlerta(tipo);
    notification->setMessage(mess);
    notification->popup();
}
