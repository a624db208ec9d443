/*
 * Loads a substation project and shows it as a tree in a dock, then reports which relay the user
 * activates. Open replaces project_ and rebuilds the tree in one go, because the relay items carry
 * only indices into project_.relays. Activating an item turns its index back into the relay and
 * passes that to the callback.
 */
#include "gui/app/project_tree_dock.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <filesystem>
#include <variant>
#include <vector>

#include "app/project_tree.h"
#include "files/project_file_load.h"

namespace mzr::gui {
namespace {

// The relay's index in the project, on its item; bays and the substation hold none.
constexpr int kRelayIndexRole = Qt::UserRole + 1;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ProjectTreeDock::ProjectTreeDock(QWidget* parent)
    : QDockWidget(tr("Project"), parent), tree_(new QTreeWidget(this)) {
    // QMainWindow's saveState and restoreState know a dock by its object name, so a renamed dock
    // would not match a layout saved before.
    setObjectName(QStringLiteral("projectTreeDock"));
    tree_->setObjectName(QStringLiteral("projectTree"));
    tree_->setColumnCount(3);
    tree_->setHeaderLabels({tr("Relay"), tr("Model"), tr("Link")});
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setWidget(tree_);
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int /*column*/) { OnItemActivated(item); });
}

bool ProjectTreeDock::Open(const std::string& path, std::string& error) {
    auto read = platform::LoadProjectFile(path);
    if (const auto* errors = std::get_if<std::vector<app::ProjectError>>(&read)) {
        error.clear();
        const std::string name = std::filesystem::path(path).filename().string();
        for (const app::ProjectError& fault : *errors) {
            // The line break goes before each fault but the first, so two faults give two lines
            // with no blank one at the end.
            error += (error.empty() ? "" : "\n") + app::DescribeProjectError(name, fault);
        }
        return false;
    }
    // Reached only after a load without errors, which is why a refused file leaves both the old
    // project and its tree in place.
    project_ = std::move(std::get<app::Project>(read));
    ShowProject(std::filesystem::path(path).filename().string());
    return true;
}

void ProjectTreeDock::ShowProject(const std::string& title) {
    tree_->clear();
    auto* substation = new QTreeWidgetItem(
        tree_, {FromUtf8(project_.substation.empty() ? title : project_.substation)});
    for (const app::ProjectBay& bay : app::BaysOf(project_)) {
        QTreeWidgetItem* parent = substation;
        // A bay without a name gets no row of its own; its relays hang directly under the
        // substation.
        if (!bay.name.empty()) {
            parent = new QTreeWidgetItem(substation, {FromUtf8(bay.name)});
        }
        for (const std::size_t index : bay.relays) {
            const app::ProjectRelay& relay = project_.relays[index];
            auto* item = new QTreeWidgetItem(
                parent, {FromUtf8(relay.name),
                         QString::fromLatin1(relay.model->modelName.data(),
                                             static_cast<qsizetype>(relay.model->modelName.size())),
                         tr("%1, address %2").arg(FromUtf8(relay.link)).arg(relay.address)});
            item->setData(0, kRelayIndexRole, static_cast<qulonglong>(index));
            item->setToolTip(0, FromUtf8(relay.settingsName));
        }
    }
    tree_->expandAll();
    show();
}

void ProjectTreeDock::OnItemActivated(QTreeWidgetItem* item) {
    const QVariant index = item->data(0, kRelayIndexRole);
    // Tests whether an index is there, not its value, since 0 is the first relay.
    if (!index.isValid() || !onChosen_) {
        return;
    }
    onChosen_(project_.relays[static_cast<std::size_t>(index.toULongLong())]);
}

}  // namespace mzr::gui
