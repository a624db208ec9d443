#pragma once

#include <QGroupBox>
#include <QString>
#include <QWidget>
#include <functional>

#include "pages/status_page_model.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace mzr::ui {
class UserInterface;
}

namespace mzr::gui {

// One column of the page's trend drawn with a painter: the last ten minutes across with the
// local time of day every two minutes, the values' range with round steps up the side, the
// samples as lines broken where the readings stopped, and a dashed line at the newest sample,
// the last good measurement poll. Everything it draws is planned by the core (PlanTrendPlot).
class TrendPlotWidget : public QWidget {
    Q_OBJECT

  public:
    TrendPlotWidget(const pages::StatusPageModel& page, QWidget* parent = nullptr);

    void SetColumn(std::size_t column);
    std::size_t column() const { return column_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const pages::StatusPageModel& page_;
    std::size_t column_ = 0;
};

// The Status page's "Trend" box: which measurement to draw, the plot, the time of the last
// good poll and "Export CSV...", which writes the last ten minutes (TrendCsv) to a file. The
// plot moves on once a second while it is shown, so that time passes on it also while the
// relay is silent.
class TrendPanel : public QGroupBox {
    Q_OBJECT

  public:
    // Asks for the file to export to, given the name suggested; empty for Cancel. Tests give
    // one that answers at once.
    using FileChooser = std::function<QString(const QString& suggested, const QString& filter)>;

    TrendPanel(const pages::StatusPageModel& page, ui::UserInterface& ui,
               QWidget* parent = nullptr);

    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Draws the trend again, after a reply or a change of the readings.
    void Refresh();
    // "Export CSV...": false when nothing was written (Cancel, or a failure, which is shown).
    bool ExportCsv();

    TrendPlotWidget* plot() const { return plot_; }
    QComboBox* columnChoice() const { return columnChoice_; }
    QLabel* lastPollLine() const { return lastPollLine_; }
    QPushButton* exportButton() const { return exportButton_; }

  private:
    const pages::StatusPageModel& page_;
    ui::UserInterface& ui_;
    TrendPlotWidget* plot_ = nullptr;
    QComboBox* columnChoice_ = nullptr;
    QLabel* lastPollLine_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QTimer* ticker_ = nullptr;
    FileChooser chooseFile_;
};

}  // namespace mzr::gui
