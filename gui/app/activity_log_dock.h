#pragma once

#include <QDockWidget>

#include "app/activity_log.h"

class QAction;
class QLabel;
class QTableWidget;

namespace mzr::gui {

// The activity log of this run in a dock of the main window: one row per record, newest at the
// bottom, its seven fields as the log file holds them, and below them where the file is kept
// (or why no record could be written there). It shows what the core's ActivityLog holds.
class ActivityLogDock : public QDockWidget {
    Q_OBJECT

  public:
    ActivityLogDock(const app::ActivityLog& log, QString filePath, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QLabel* fileLine() const { return fileLine_; }
    // The View menu's entry that shows and hides the dock, put after `beside` in each menu that
    // holds it.
    void AddMenuEntryAfter(QAction* beside);

    // A record was added to the log.
    void Append(const app::ActivityRecord& record);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    void ShowFileLine();

    const app::ActivityLog& log_;
    QString filePath_;
    QTableWidget* table_ = nullptr;
    QLabel* fileLine_ = nullptr;
};

}  // namespace mzr::gui
