#include "process/ui/memory_chart.h"

#include "core/util_format.h"
#include "process/mem_history.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

const QString kWaiting = QStringLiteral("Aguardando a primeira medição...");
constexpr int kSteps = 3; // y labels: 0 and three steps above it
constexpr qreal kLineWidth = 2.0;

// The smallest round step (1, 2, 2.5 or 5 times a power of ten of a binary unit) that covers
// max in kSteps steps, so the size labels read "250,00 MB", "500,00 MB", ...
qint64 niceStep(qint64 max) {
    static const double kMultipliers[] = {1, 2, 2.5, 5, 10, 20, 25, 50, 100, 200, 250, 500};
    const double raw = std::max(1.0, double(max) / kSteps);
    const double limit = double(std::numeric_limits<qint64>::max() / kSteps);
    for (double unit = 1.0; unit <= limit; unit *= 1024.0)
        for (const double m : kMultipliers)
            if (m * unit >= raw && m * unit < unit * 1024.0)
                return qint64(std::min(m * unit, limit));
    return qint64(limit);
}

// formatSize keeps an exact power of 1024 in the smaller unit ("1024,00 MB"); one byte more
// reads as the next unit ("1,00 GB"), the same at two decimals.
QString sizeLabel(qint64 bytesArg, const QLocale &locale) {
    const quint64 bytes = quint64(std::max<qint64>(bytesArg, 0));
    const bool power =
        bytes >= 1024 && std::has_single_bit(bytes) && std::countr_zero(bytes) % 10 == 0;
    return formatSize(power ? bytesArg + 1 : bytesArg, locale);
}

// "-10 min", "-5 min"; a window shorter than a minute counts in seconds.
QString agoText(qint64 ms, const QLocale &locale) {
    if (ms < 60000)
        return QStringLiteral("-%1 s").arg(locale.toString(qRound64(ms / 1000.0)));
    const double minutes = ms / 60000.0;
    const bool whole = std::abs(minutes - std::round(minutes)) < 0.05;
    return QStringLiteral("-%1 min").arg(locale.toString(minutes, 'f', whole ? 0 : 1));
}

QColor blend(const QColor &color, const QColor &over, qreal amount) {
    return QColor::fromRgbF(over.redF() + (color.redF() - over.redF()) * amount,
                            over.greenF() + (color.greenF() - over.greenF()) * amount,
                            over.blueF() + (color.blueF() - over.blueF()) * amount);
}

// One line of the chart; a run of a single sample is drawn as a dot so it is not lost.
void drawRun(QPainter &painter, const QPolygonF &run, const QColor &color) {
    if (run.isEmpty())
        return;
    if (run.size() == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(run.first(), kLineWidth * 1.5, kLineWidth * 1.5);
        return;
    }
    QPen pen(color, kLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(run);
}

} // namespace

TMemoryChart::TMemoryChart(QWidget *parent) : TMemoryChart(nullptr, parent) {}

TMemoryChart::TMemoryChart(TMemHistory *history, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MemoryChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setHistory(history);
}

void TMemoryChart::setHistory(TMemHistory *history) {
    if (m_history == history)
        return;
    if (m_history)
        disconnect(m_history, nullptr, this, nullptr);
    m_history = history;
    if (history) {
        connect(history, &TMemHistory::changed, this, qOverload<>(&QWidget::update));
        // A history freed before the chart leaves it waiting, not drawing stale lines.
        connect(history, &QObject::destroyed, this, qOverload<>(&QWidget::update));
    }
    update();
}

QSize TMemoryChart::minimumSizeHint() const {
    return QSize(360, 160);
}

QSize TMemoryChart::sizeHint() const {
    return QSize(480, 200);
}

void TMemoryChart::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    const QColor base = pal.color(QPalette::Base);
    const QColor text = pal.color(QPalette::Text);
    const QColor grid = blend(text, base, 0.18);
    const QColor axisText = blend(text, base, 0.75);
    painter.fillRect(rect(), base);
    painter.setPen(grid);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    if (!m_history || m_history->isEmpty()) {
        painter.setPen(text);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                         kWaiting);
        return;
    }

    const QLocale locale;
    const QFontMetrics fm(font());
    const QList<TMemSample> &samples = m_history->samples();
    const qint64 windowMs = m_history->window().count();
    const QDateTime now = samples.constLast().m_at;

    const qint64 step = niceStep(m_history->maxBytes());
    QStringList sizeLabels;
    int sizeWidth = 0;
    for (int i = 0; i <= kSteps; ++i) {
        sizeLabels.append(sizeLabel(step * i, locale));
        sizeWidth = std::max(sizeWidth, fm.horizontalAdvance(sizeLabels.last()));
    }
    const double top = double(step) * kSteps;

    const int pad = 8;
    const int lineHeight = fm.height();
    const QRectF plot(QPointF(pad + sizeWidth + 6, pad + lineHeight + 6),
                      QPointF(width() - pad - 4, height() - pad - lineHeight - 4));
    if (plot.width() < 10 || plot.height() < 10)
        return;

    auto xAt = [&](const QDateTime &at) {
        const double ago = double(at.msecsTo(now));
        return plot.right() - ago / double(windowMs) * plot.width();
    };
    auto yOf = [&](qint64 bytes) { return plot.bottom() - double(bytes) / top * plot.height(); };

    // Size grid and labels.
    painter.setFont(font());
    for (int i = 0; i <= kSteps; ++i) {
        const double y = plot.bottom() - plot.height() * i / kSteps;
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(axisText);
        painter.drawText(QRectF(pad, y - lineHeight / 2.0, sizeWidth, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, sizeLabels.at(i));
    }

    // Time grid and labels: the whole window ago, half of it, now. The outer labels stand
    // inside the plot's width so they clear the size labels and the widget's edge.
    const struct {
        qint64 ago;
        QString label;
        Qt::Alignment align;
    } ticks[] = {{windowMs, agoText(windowMs, locale), Qt::AlignLeft},
                 {windowMs / 2, agoText(windowMs / 2, locale), Qt::AlignHCenter},
                 {0, QStringLiteral("agora"), Qt::AlignRight}};
    for (const auto &tick : ticks) {
        const double x = plot.right() - double(tick.ago) / double(windowMs) * plot.width();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const double labelWidth = fm.horizontalAdvance(tick.label) + 2;
        double left = x - labelWidth / 2.0;
        if (tick.align == Qt::AlignLeft)
            left = x;
        else if (tick.align == Qt::AlignRight)
            left = x - labelWidth;
        painter.setPen(axisText);
        painter.drawText(QRectF(left, plot.bottom() + 4, labelWidth, lineHeight), tick.align,
                         tick.label);
    }

    // The lines, kept inside the plot; the mark line breaks where no mark existed.
    painter.save();
    painter.setClipRect(plot.adjusted(-kLineWidth, -kLineWidth, kLineWidth, kLineWidth));
    QPolygonF mainLine;
    QList<QPolygonF> markRuns(1);
    for (const TMemSample &sample : samples) {
        const double x = xAt(sample.m_at);
        mainLine.append(QPointF(x, yOf(sample.m_mainBytes)));
        if (sample.m_markBytes)
            markRuns.last().append(QPointF(x, yOf(*sample.m_markBytes)));
        else if (!markRuns.last().isEmpty())
            markRuns.append(QPolygonF());
    }
    for (const QPolygonF &run : markRuns)
        drawRun(painter, run, markColor());
    drawRun(painter, mainLine, mainColor());
    painter.restore();

    // Legend, top right above the plot.
    const QString names[] = {QStringLiteral("Principal"), QStringLiteral("Marca")};
    const QColor colors[] = {mainColor(), markColor()};
    const int swatch = 16;
    double x = plot.right();
    for (int i = 1; i >= 0; --i) {
        const int nameWidth = fm.horizontalAdvance(names[i]);
        x -= nameWidth;
        const double y = pad;
        painter.setPen(text);
        painter.drawText(QRectF(x, y, nameWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         names[i]);
        x -= 4 + swatch;
        QPen pen(colors[i], kLineWidth * 1.5);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y + lineHeight / 2.0),
                         QPointF(x + swatch, y + lineHeight / 2.0));
        x -= 14;
    }
}
