/*
 * Shows the records of an activity log as table rows in a dock, with a line below for the log file
 * or the problem in writing it. The constructor builds the widgets and replays the records the log
 * already holds; each later record needs a call to Append, which also refreshes the file line.
 * Fixed texts are set in Retranslate, at the end of construction and on every language change. The
 * log is held by reference and must outlive the dock.
 */
#include "gui/app/activity_log_dock.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "gui/app/translation.h"

namespace mzr::gui {

ActivityLogDock::ActivityLogDock(const app::ActivityLog& log, QString filePath, QWidget* parent)
    : QDockWidget(parent), log_(log), filePath_(std::move(filePath)) {
    // QMainWindow saves and restores dock layouts by object name, so this name has to stay stable.
    setObjectName(QStringLiteral("activityLog"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    // Append puts field n into column n, so the headings and ActivityFields must agree in order
    // and number.
    table_ = new QTableWidget(0, static_cast<int>(std::size(app::kActivityColumnHeadings)));
    table_->setObjectName(QStringLiteral("activityTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    fileLine_ = new QLabel;
    fileLine_->setObjectName(QStringLiteral("activityFile"));
    fileLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(table_);
    layout->addWidget(fileLine_);
    setWidget(body);
    for (const app::ActivityRecord& record : log_.Records()) {
        Append(record);
    }
    // Comes last because it writes to the table and the file line created above.
    Retranslate();
}

// An action can sit in several menus, and also in toolbars or buttons; the cast lets only the
// menus through.
void ActivityLogDock::AddMenuEntryAfter(QAction* beside) {
    QAction* toggle = toggleViewAction();
    toggle->setObjectName(QStringLiteral("activityLogToggle"));
    for (QObject* holder : beside->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        if (menu == nullptr) {
            continue;
        }
        const QList<QAction*> actions = menu->actions();
        const qsizetype at = actions.indexOf(beside);
        // A null position makes insertAction append: with `beside` at index 2 of 3 actions, at + 1
        // is 3 and the toggle goes to the end.
        menu->insertAction(at + 1 < actions.size() ? actions[at + 1] : nullptr, toggle);
    }
}

void ActivityLogDock::Append(const app::ActivityRecord& record) {
    // As many rows as the log keeps, the oldest going first.
    while (table_->rowCount() >= static_cast<int>(app::ActivityLog::kShownRecords)) {
        // Room is made before the insertion, so a table at its limit drops row 0 and ends at the
        // limit again.
        table_->removeRow(0);
    }
    const int row = table_->rowCount();
    table_->insertRow(row);
    const std::vector<std::string> fields = app::ActivityFields(record);
    for (std::size_t column = 0; column < fields.size(); ++column) {
        // The event's name is the program's own text; the others are data.
        const QString text =
            column == 1 ? Tr(fields[column]) : QString::fromStdString(fields[column]);
        auto* item = new QTableWidgetItem(text);
        // A failed record has only its last field in red; the other columns keep their normal
        // colour.
        if (!record.success && column == fields.size() - 1) {
            item->setForeground(QColor(0xB0, 0x00, 0x00));
        }
        table_->setItem(row, static_cast<int>(column), item);
    }
    table_->resizeColumnsToContents();
    table_->scrollToBottom();
    // Read again with each record, because the log's sink problem may have changed since the last
    // one.
    ShowFileLine();
}

void ActivityLogDock::ShowFileLine() {
    const std::string& problem = log_.SinkProblem();
    fileLine_->setText(problem.empty()
                           ? Tr(app::kActivityLogFileText) + QDir::toNativeSeparators(filePath_)
                           : Tr(app::kActivityLogNoFileText) + QString::fromStdString(problem));
}

void ActivityLogDock::Retranslate() {
    setWindowTitle(Tr(app::kActivityLogTitle));
    // The dock names its menu entry after its title when the title changes; the entry has a
    // mnemonic of its own, as every entry of the menu has.
    toggleViewAction()->setText(Tr(app::kActivityLogMenuText));
    QStringList headings;
    for (const char* heading : app::kActivityColumnHeadings) {
        headings.append(Tr(heading));
    }
    table_->setHorizontalHeaderLabels(headings);
    ShowFileLine();
}

void ActivityLogDock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QDockWidget::changeEvent(event);
}

}  // namespace mzr::gui
