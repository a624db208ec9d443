/*
 * Builds the whole comparison dialog in its constructor: a summary sentence, a tree of differing
 * settings under their group titles, and a Close button. The texts are copied into the widgets, so
 * the span of differences need only last until the constructor returns. With no differences the
 * tree stays hidden and the dialog is made lower.
 */
#include "gui/app/compare_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mzr::gui {
namespace {

QString Text(std::string_view text) {
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

CCompareDialog::CCompareDialog(std::span<const pages::SettingDifference> differences,
                               const QString& otherTitle, QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Compare settings"));
    auto* layout = new QVBoxLayout(this);
    // The title is filled in last, so a file name that itself contains "%1" is not mistaken for a
    // placeholder.
    const QString summary =
        differences.empty()
            ? QStringLiteral("This document and %1 hold the same settings.").arg(otherTitle)
            : QStringLiteral("%1 setting(s) differ between this document and %2.")
                  .arg(differences.size())
                  .arg(otherTitle);
    auto* heading = new QLabel(summary, this);
    heading->setObjectName(QStringLiteral("compareSummary"));
    layout->addWidget(heading);

    tree_->setObjectName(QStringLiteral("differences"));
    tree_->setColumnCount(3);
    tree_->setHeaderLabels(
        {QStringLiteral("Setting"), QStringLiteral("This document"), otherTitle});
    tree_->setRootIsDecorated(false);
    tree_->setAlternatingRowColors(true);
    // The differences come in the Setting page's order, so a group's rows follow one another.
    QTreeWidgetItem* group = nullptr;
    std::string_view groupTitle;
    for (const pages::SettingDifference& difference : differences) {
        // The null test matters for the first row: if its group is empty it equals the initial
        // groupTitle, and without the test no group item would exist to hold it.
        if (group == nullptr || difference.group != groupTitle) {
            groupTitle = difference.group;
            group = new QTreeWidgetItem(
                tree_,
                {groupTitle.empty() ? QStringLiteral("(not on the form)") : Text(groupTitle)});
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setFirstColumnSpanned(true);
        }
        new QTreeWidgetItem(group, {QStringLiteral("    ") + Text(difference.label),
                                    QString::fromStdString(difference.ours),
                                    QString::fromStdString(difference.theirs)});
    }
    // Expanded before the columns are measured, so that the rows inside the groups count towards
    // the widths.
    tree_->expandAll();
    for (int column = 0; column < 3; ++column) {
        tree_->resizeColumnToContents(column);
        // Adds 24 pixels of air and keeps at least 150: contents of 100 give 150, contents of 200
        // give 224.
        tree_->setColumnWidth(column, std::max(tree_->columnWidth(column) + 24, 150));
    }
    tree_->setVisible(!differences.empty());
    layout->addWidget(tree_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so pressing it emits rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, differences.empty() ? 120 : 420);
}

}  // namespace mzr::gui
