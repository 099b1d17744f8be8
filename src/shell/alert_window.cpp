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

#include <utility>
#include <QVBoxLayout>

#include <cmath>

#include "core/ini_file.h"
#include "core/trace_context.h"
#include "widgets/alert_notification.h"

namespace {
const QString kSection = QStringLiteral("Alerta");
const QString kKeyDuration = QStringLiteral("Duracao");
const QString kKeyName = QStringLiteral("Nome");
constexpr int kMinDuration = 500;
constexpr int kMaxDuration = 600000;

// The sink belongs to the window that registered last; an older one going away leaves it alone.
TfrmAlert *gSinkOwner = nullptr;
} // namespace

TfrmAlert::TfrmAlert(QWidget *aParent) : TformBasic(QStringLiteral("Alertas do projeto"), aParent) {
    setObjectName(QStringLiteral("frmAlert"));
    frameTopBasic->setFrameTopTitle(
        QStringLiteral("Norva Labs - Configuração do sistema de alertas"));

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    edtHeaderText = new QLineEdit(DefaultName(), clientArea());
    edtHeaderText->setObjectName(QStringLiteral("edtHeaderText"));
    edtHeaderText->setMinimumWidth(220);
    form->addRow(QStringLiteral("Titulo básico"), edtHeaderText);

    auto *durationRow = new QHBoxLayout;
    spinDuration = new QSpinBox(clientArea());
    spinDuration->setObjectName(QStringLiteral("spinDuration"));
    spinDuration->setRange(kMinDuration, kMaxDuration);
    spinDuration->setSingleStep(100);
    spinDuration->setValue(kDefaultDuration);
    durationRow->addWidget(spinDuration);
    durationRow->addWidget(new QLabel(QStringLiteral("Milisegundos"), clientArea()));
    durationRow->addStretch(1);
    form->addRow(QStringLiteral("Tempo visível"), durationRow);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAceitar = new QPushButton(QStringLiteral("Aceitar"), clientArea());
    btnAceitar->setObjectName(QStringLiteral("btnAceitar"));
    buttons->addWidget(btnAceitar);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(btnAceitar, &QPushButton::clicked, this, [this] { writeIni(); });

    FWatcher = new TTextEntryWatcher(this);
    FWatcher->watch(edtHeaderText);
    FWatcher->watch(spinDuration);
    connect(FWatcher, &TTextEntryWatcher::focusEntered, this, &TfrmAlert::focusEntered);
    connect(FWatcher, &TTextEntryWatcher::focusLeft, this, &TfrmAlert::focusLeft);

    FStack = new TAlertStack(this);
    gSinkOwner = this;
    SetAlertSink([this](const QString &aMess, TAlertTypes aTipo) { showAlert(aMess, aTipo); });
}

TfrmAlert::~TfrmAlert() {
    // The text boxes die after this object: their focus leaving must not reach it.
    disconnect(FWatcher, nullptr, this, nullptr);
    if (gSinkOwner == this) {
        gSinkOwner = nullptr;
        SetAlertSink({});
    }
}

QString TfrmAlert::DefaultName() {
    return QStringLiteral("Digite seu nome aqui");
}

QString TfrmAlert::TitleSuffix(TAlertTypes aTipo) {
    switch (aTipo) {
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

void TfrmAlert::Inicializar(const QString &aPath) {
    FPath = QDir::cleanPath(aPath) + QLatin1Char('/');
    FInifileName = QDir(FPath).filePath(QStringLiteral("Alertas.ini"));
    FIni = std::make_unique<TIniFile>(FInifileName);
    FInitiated = true;
    ReadIni();
}

void TfrmAlert::ReadIni() {
    if (!FInitiated) return;
    const double duration = FIni->ReadFloat(kSection, kKeyDuration, kDefaultDuration);
    spinDuration->setValue(static_cast<int>(std::lround(duration)));
    edtHeaderText->setText(FIni->ReadString(kSection, kKeyName, DefaultName()));
}

bool TfrmAlert::writeIni() {
    if (!FInitiated) return false;
    SetTrace(QStringLiteral("ufrmAlert"), QStringLiteral("writeIni"),
             QStringLiteral("Alertas.ini write"));
    FIni->WriteFloat(kSection, kKeyDuration, spinDuration->value());
    FIni->WriteString(kSection, kKeyName, edtHeaderText->text());
    if (FIni->UpdateFile()) return true;
    ReportError(QStringLiteral("Não foi possível gravar ") + FInifileName);
    return false;
}

TAlertNotification *TfrmAlert::CreateAlerta(TAlertTypes aTipo) {
    auto *notification = new TAlertNotification(this);
    notification->setTitle(edtHeaderText->text() + TitleSuffix(aTipo));
    notification->setDisplayTime(spinDuration->value());
    FStack->add(notification);
    return notification;
}

void TfrmAlert::HoldAlerts(bool aHold) {
    FHold = aHold;
    if (aHold)
        return;
    const auto held = std::exchange(FHeld, {});
    for (const auto &[mess, tipo] : held)
        showAlert(mess, tipo);
}

void TfrmAlert::showAlert(const QString &aMess, TAlertTypes aTipo) {
    if (FHold) {
        FHeld.append({aMess, aTipo});
        return;
    }
    TAlertNotification *notification = CreateAlerta(aTipo);
    notification->setMessage(aMess);
    notification->popup();
}
