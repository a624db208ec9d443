/*
 * Draws one measurement of a status page's trend and sets it in a box with a column choice, the
 * time of the last good poll and a CSV export. Both classes read the page model by reference and
 * keep no samples themselves, so the owner calls Refresh after the model changes. Between those
 * calls a one-second timer repaints the plot alone, and each paint plans the picture anew for the
 * current time. The export passes the same trend through a file chooser and a save, and a failed
 * save ends in a message.
 */
#include "gui/pages/trend_view.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "files/file_name.h"
#include "files/whole_file.h"
#include "gui/app/translation.h"
#include "pages/trend_csv.h"
#include "pages/trend_plot.h"
#include "runtime/local_time.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

constexpr int kTickLength = 4;

// "Last good poll: 18:20:31", or why there is none yet.
QString LastPollText(const pages::StatusPageModel& page) {
    const auto& last = page.LastGoodPoll();
    if (!last) {
        return Tr(pages::kTrendNoReadingsText);
    }
    // Eight characters and the closing zero fit, and the padding keeps the width even: 9, 5 and 7
    // become "09:05:07".
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", last->tm_hour, last->tm_min, last->tm_sec);
    return Tr(pages::kTrendLastPollText) + QString::fromLatin1(time);
}

}  // namespace

// Only the reference is kept, so the model has to exist whenever this widget paints.
TrendPlotWidget::TrendPlotWidget(const pages::StatusPageModel& page, QWidget* parent)
    : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("trendPlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TrendPlotWidget::SetColumn(std::size_t column) {
    column_ = column;
    update();
}

QSize TrendPlotWidget::sizeHint() const {
    return {360, 200};
}

QSize TrendPlotWidget::minimumSizeHint() const {
    return {240, 140};
}

void TrendPlotWidget::paintEvent(QPaintEvent*) {
    const pages::TrendPlot plot = pages::PlanTrendPlot(page_.Trend(), column_, page_.TrendNowMs());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const QPalette& colours = palette();

    // The value texts on the left, the times below.
    int valueWidth = metrics.horizontalAdvance(QStringLiteral("0.0"));
    // The widest text sets the left margin, so that no value is cut off; "0.0" gives the least
    // width when there are no ticks.
    for (const pages::TrendTick& tick : plot.valueTicks) {
        valueWidth =
            std::max(valueWidth, metrics.horizontalAdvance(QString::fromStdString(tick.text)));
    }
    // Room is left for half a text line above the area, for the ticks and time texts below it, and
    // for half a time text on the right, because the texts are centred on their ticks. With a
    // height of 200 and text 16 high, the area runs from 8 to 172 and the times from 176 to 192.
    const QRectF area(valueWidth + kTickLength + 4, metrics.height() / 2.0,
                      width() - valueWidth - kTickLength - 4 -
                          metrics.horizontalAdvance(QStringLiteral("00:00")) / 2.0,
                      height() - metrics.height() * 2.0 - kTickLength);
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    painter.fillRect(area, colours.base());
    // Both are divisors below, so the plan has to give a span and a range above zero.
    const double span = static_cast<double>(plot.toSteadyMs - plot.fromSteadyMs);
    const double range = plot.high - plot.low;
    // Linear in time: with a span of 600000 ms, a sample 150000 ms after the start lands a quarter
    // of the way across.
    const auto xOf = [&](double steadyMs) {
        return area.left() +
               (steadyMs - static_cast<double>(plot.fromSteadyMs)) / span * area.width();
    };
    // Widget y grows downwards, so values are measured up from the bottom: with low 0 and high 50,
    // 20 sits two fifths up.
    const auto yOf = [&](double value) {
        return area.bottom() - (value - plot.low) / range * area.height();
    };

    QPen grid(colours.color(QPalette::Mid));
    grid.setWidth(0);
    painter.setPen(grid);
    for (const pages::TrendTick& tick : plot.valueTicks) {
        const double y = yOf(tick.at);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, valueWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tick.text));
        painter.setPen(grid);
    }
    for (const pages::TrendTick& tick : plot.timeTicks) {
        const double x = xOf(tick.at);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom() + kTickLength));
        painter.setPen(colours.color(QPalette::Text));
        const QString text = QString::fromStdString(tick.text);
        const double textWidth = metrics.horizontalAdvance(text);
        painter.drawText(
            QRectF(x - textWidth / 2, area.bottom() + kTickLength, textWidth, metrics.height()),
            Qt::AlignCenter, text);
        painter.setPen(grid);
    }
    painter.setPen(colours.color(QPalette::Text));
    painter.drawRect(area);

    if (plot.newestSteadyMs) {
        QPen last(colours.color(QPalette::Dark));
        last.setStyle(Qt::DashLine);
        painter.setPen(last);
        const double x = xOf(static_cast<double>(*plot.newestSteadyMs));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    QPen line(colours.color(QPalette::Highlight));
    line.setWidthF(1.5);
    painter.setPen(line);
    // Set only now, after the texts outside the area are drawn. The margin of 2 lets lines and
    // dots on the edge show whole, while points beyond it are cut off.
    painter.setClipRect(area.adjusted(-2, -2, 2, 2));
    for (const auto& run : plot.runs) {
        // A path with a single point and no line would draw nothing, so a lone sample becomes a
        // small dot.
        if (run.size() == 1) {
            painter.drawEllipse(QPointF(xOf(static_cast<double>(run[0].first)), yOf(run[0].second)),
                                1.5, 1.5);
            continue;
        }
        QPainterPath path;
        path.moveTo(xOf(static_cast<double>(run[0].first)), yOf(run[0].second));
        for (std::size_t i = 1; i < run.size(); ++i) {
            path.lineTo(xOf(static_cast<double>(run[i].first)), yOf(run[i].second));
        }
        painter.drawPath(path);
    }
}

TrendPanel::TrendPanel(const pages::StatusPageModel& page, ui::UserInterface& ui, QWidget* parent)
    : QGroupBox(Tr(pages::kTrendTitle), parent),
      page_(page),
      ui_(ui),
      chooseFile_([this](const QString& suggested, const QString& filter) {
          return QFileDialog::getSaveFileName(this, Tr(pages::kTrendExportText), suggested, filter);
      }) {
    setObjectName(QStringLiteral("trend"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    columnChoice_ = new QComboBox;
    columnChoice_->setObjectName(QStringLiteral("trendColumn"));
    // Items are added in column order, since an item's index is later used as the column.
    for (const pages::TrendColumn& column : page_.Trend().Columns()) {
        columnChoice_->addItem(
            Tr(column.label) +
            (column.unit.empty() ? QString() : QStringLiteral(" (%1)").arg(Tr(column.unit))));
    }
    plot_ = new TrendPlotWidget(page_);
    lastPollLine_ = new QLabel;
    lastPollLine_->setObjectName(QStringLiteral("trendLastPoll"));
    exportButton_ = new QPushButton(Tr(pages::kTrendExportText));
    exportButton_->setObjectName(QStringLiteral("trendExport"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lastPollLine_, 1);
    bottom->addWidget(exportButton_);
    layout->addWidget(columnChoice_);
    layout->addWidget(plot_, 1);
    layout->addLayout(bottom);

    // Connected after the items are in, so filling the box does not reach the plot; both start at
    // the first column anyway. The index is -1 when nothing is selected.
    connect(columnChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        plot_->SetColumn(index < 0 ? 0 : static_cast<std::size_t>(index));
    });
    connect(exportButton_, &QPushButton::clicked, this, [this] { ExportCsv(); });
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    // Qt ignores update() on a hidden widget, so the timer can keep running while the page is not
    // shown.
    connect(ticker_, &QTimer::timeout, plot_, qOverload<>(&QWidget::update));
    ticker_->start();
    Refresh();
}

void TrendPanel::Refresh() {
    lastPollLine_->setText(LastPollText(page_));
    exportButton_->setEnabled(!page_.Trend().Samples().empty());
    plot_->update();
}

bool TrendPanel::ExportCsv() {
    const std::string suggested = pages::TrendFileName(page_.Model().modelName, UnixMsNow());
    const QString path =
        chooseFile_(QString::fromStdString(suggested), Tr(pages::kTrendFileFilter));
    if (path.isEmpty()) {
        return false;
    }
    // Made after the choice, so the file runs up to the moment of saving and includes samples the
    // model took in while the dialog was open.
    const std::string csv = pages::TrendCsv(page_.Trend(), page_.TrendNowMs());
    std::string error;
    if (!platform::SaveFileAtomically(
            platform::FileNameToBytes(path),
            {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()}, error)) {
        ui_.ShowMessage(ui::Message{std::string(pages::kTrendExportFailedText),
                                    std::string(pages::kTrendExportCaption), ui::MessageIcon::kStop,
                                    error});
        return false;
    }
    return true;
}

}  // namespace mzr::gui
