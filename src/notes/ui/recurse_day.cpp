/*
 * Builds the "Recursividade do evento" dialog, in which the user picks when a note falls due, and
 * turns the choices into a TNoteRule. The constructor lays out three group boxes: a start and end
 * date and time, seven week-day boxes, and 96 checkable quarter hours beside a note box and a
 * comment box. The edit status (esCreating or esView) decides which of the comment box, its label
 * and the "Aplicar" button are shown, and hourChanged enables the note or comment box as hours are
 * ticked. "OK", "Applicar" and "Aplicar" all run apply(), which stores the start's date parts and
 * time and marks the dialog applied. rule() reads the widgets afresh on each call, so it always
 * reflects what is shown at that moment.
 */
#include "notes/ui/recurse_day.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmRecurseDay::TfrmRecurseDay(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRecurseDay"));
    setWindowTitle(QStringLiteral("Recursividade do evento"));
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QGroupBox(this);
    auto *dateGrid = new QGridLayout(dates);
    m_usarDataCheck = new QCheckBox(QStringLiteral("Usar data e hora"), dates);
    m_finalIndeterminadoCheck = new QCheckBox(QStringLiteral("Final Indeterminado"), dates);
    m_inicioEdit = new QDateTimeEdit(dates);
    m_fimEdit = new QDateTimeEdit(dates);
    // Both pickers share the calendar popup and the 24-hour day/month/year format, so a start and
    // an end read alike.
    for (QDateTimeEdit *e : {m_inicioEdit, m_fimEdit}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    dateGrid->addWidget(m_usarDataCheck, 0, 0);
    dateGrid->addWidget(m_inicioEdit, 0, 1);
    dateGrid->addWidget(m_finalIndeterminadoCheck, 1, 0);
    dateGrid->addWidget(m_fimEdit, 1, 1);
    layout->addWidget(dates);
    // The end picker is disabled while "Final Indeterminado" is ticked; rule() ignores the end
    // picker in that case anyway.
    connect(m_finalIndeterminadoCheck, &QCheckBox::toggled, m_fimEdit,
            [this](bool on) { m_fimEdit->setEnabled(!on); });

    auto *days = new QGroupBox(this);
    auto *dayRow = new QHBoxLayout(days);
    m_usarDiasCheck = new QCheckBox(QStringLiteral("Usar dias da semana"), days);
    dayRow->addWidget(m_usarDiasCheck);
    // Monday comes first, so index i of m_dayChecks is bit i of the rule's weekDays: "Seg" is bit
    // 0 and "Dom" is bit 6.
    const char *const names[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
    for (int i = 0; i < 7; ++i) {
        m_dayChecks[i] = new QCheckBox(QString::fromUtf8(names[i]), days);
        dayRow->addWidget(m_dayChecks[i]);
    }
    dayRow->addStretch();
    layout->addWidget(days);

    auto *hours = new QGroupBox(this);
    auto *hourGrid = new QGridLayout(hours);
    m_setarInicio = new QRadioButton(QStringLiteral("Setar para INÍCIO"), hours);
    m_setarFim = new QRadioButton(QStringLiteral("Setar para FIM"), hours);
    m_setarInicio->setChecked(true);
    m_hoursList = new QListWidget(hours);
    m_hoursList->setObjectName(QStringLiteral("chklstHoras"));
    // The 96 quarter hours of a day, in the user's own time format.
    // The user's time format with seconds, without a zone (an hour of the day has none).
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    format = format.trimmed();
    // Quarter q is hour q / 4 and minute (q % 4) * 15; for example, q = 37 gives 9:15, and q = 95
    // gives 23:45.
    for (int quarter = 0; quarter < 96; ++quarter) {
        const QTime time(quarter / 4, (quarter % 4) * 15);
        auto *item = new QListWidgetItem(locale.toString(time, format), m_hoursList);
        // The QTime is kept in UserRole, so rule() reads the time itself and never parses the
        // locale-formatted text back.
        item->setData(Qt::UserRole, time);
        // Checkable and selectable but not editable, so the shown time text cannot be changed by
        // the user.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    m_notaHoraLabel = new QLabel(QStringLiteral("Nota para a hora"), hours);
    m_notaHoraEdit = new QPlainTextEdit(hours);
    // The note box stays disabled until an hour is ticked while creating, and the comment box and
    // its label stay hidden until the status is esView.
    m_notaHoraEdit->setEnabled(false);
    m_comentarioLabel = new QLabel(QStringLiteral("Comentário para a hora"), hours);
    m_comentarioEdit = new QPlainTextEdit(hours);
    m_comentarioEdit->setEnabled(false);
    m_comentarioLabel->hide();
    m_comentarioEdit->hide();
    hourGrid->addWidget(m_setarInicio, 0, 0);
    hourGrid->addWidget(m_setarFim, 0, 1);
    // The hour list spans rows 1 to 4 of column 0, alongside both label/edit pairs in column 1.
    hourGrid->addWidget(m_hoursList, 1, 0, 4, 1);
    hourGrid->addWidget(m_notaHoraLabel, 1, 1);
    hourGrid->addWidget(m_notaHoraEdit, 2, 1);
    hourGrid->addWidget(m_comentarioLabel, 3, 1);
    hourGrid->addWidget(m_comentarioEdit, 4, 1);
    layout->addWidget(hours, 1);
    connect(m_hoursList, &QListWidget::itemChanged, this, &TfrmRecurseDay::hourChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_aplicarButton = new QPushButton(QStringLiteral("Aplicar"), this);
    m_applicarButton = new QPushButton(QStringLiteral("Applicar"), this);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    // "Aplicar" starts hidden; applyEditStatus shows it only in esView, while "Applicar" is always
    // visible.
    m_aplicarButton->hide();
    buttons->addWidget(m_aplicarButton);
    buttons->addWidget(m_applicarButton);
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    // OK applies before accepting, so applied() and the stored date parts are set when the dialog
    // closes through OK.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(m_applicarButton, &QPushButton::clicked, this, &TfrmRecurseDay::apply);
    connect(m_aplicarButton, &QPushButton::clicked, this, &TfrmRecurseDay::apply);
}

// Each time the dialog is shown, both pickers are reset to the current time, replacing any earlier
// choice, and the status-dependent widgets are set again.
void TfrmRecurseDay::showEvent(QShowEvent *event) {
    const QDateTime now = QDateTime::currentDateTime();
    m_inicioEdit->setDateTime(now);
    m_fimEdit->setDateTime(now);
    applyEditStatus();
    QDialog::showEvent(event);
}

void TfrmRecurseDay::setEditStatus(TEditStatus status) {
    m_editStatus = status;
    applyEditStatus();
}

void TfrmRecurseDay::applyEditStatus() {
    // Any status other than esView or esCreating leaves the visibility as it was.
    if (m_editStatus != esView && m_editStatus != esCreating)
        return;
    const bool view = m_editStatus == esView;
    m_comentarioLabel->setVisible(view);
    m_comentarioEdit->setVisible(view);
    m_aplicarButton->setVisible(view);
}

void TfrmRecurseDay::hourChanged(QListWidgetItem *item) {
    const Qt::CheckState state = item->checkState();
    // itemChanged also fires for changes that are not check changes; only a clear Checked or
    // Unchecked state is acted on.
    if (state != Qt::Checked && state != Qt::Unchecked)
        return;
    const bool on = state == Qt::Checked;
    // While creating, ticking an hour enables the note box and unticking it disables it. In view,
    // the comment area is shown and its box is enabled or disabled the same way.
    if (m_editStatus == esCreating) {
        m_comentarioLabel->hide();
        m_comentarioEdit->hide();
        m_notaHoraEdit->setEnabled(on);
    } else if (m_editStatus == esView) {
        m_comentarioLabel->show();
        m_comentarioEdit->show();
        m_comentarioEdit->setEnabled(on);
    }
}

void TfrmRecurseDay::apply() {
    const QDateTime start = m_inicioEdit->dateTime();
    // Only the start picker feeds m_ano, m_mes, m_dia and m_hora. For example, a start of
    // 05/03/2024 14:05 gives 2024, 3, 5 and "14:05:00".
    m_ano = quint16(start.date().year());
    m_mes = quint16(start.date().month());
    m_dia = quint16(start.date().day());
    m_hora = start.time().toString(QStringLiteral("HH:mm:ss"));
    m_applied = true;
    // The message reports whether rule() yields anything: it stays "Nenhuma data escolhida" while
    // neither the date box nor the week-days box is ticked.
    m_statusBar->showMessage(rule() ? QStringLiteral("Recorrência aplicada")
                                    : QStringLiteral("Nenhuma data escolhida"));
}

std::optional<TNoteRule> TfrmRecurseDay::rule() const {
    // Neither box ticked means no rule at all, even when days or hours are checked in the lists.
    if (!m_usarDataCheck->isChecked() && !m_usarDiasCheck->isChecked())
        return std::nullopt;
    TNoteRule rule;
    rule.start = m_inicioEdit->dateTime();
    // An end not after the start (both pickers start at now) is no end.
    if (!m_finalIndeterminadoCheck->isChecked() && m_fimEdit->dateTime() > rule.start)
        rule.end = m_fimEdit->dateTime();
    // Week days and hours are read only when "Usar dias da semana" is ticked, and then the kind
    // becomes rkWeekly.
    if (m_usarDiasCheck->isChecked()) {
        rule.kind = TNoteRule::rkWeekly;
        for (int i = 0; i < 7; ++i)
            if (m_dayChecks[i]->isChecked())
                rule.weekDays |= 1 << i;
        // Hours are gathered in list order, from 00:00 to 23:45, so rule.hours is sorted.
        for (int i = 0; i < m_hoursList->count(); ++i)
            if (m_hoursList->item(i)->checkState() == Qt::Checked)
                rule.hours << m_hoursList->item(i)->data(Qt::UserRole).toTime();
    }
    return rule;
}
