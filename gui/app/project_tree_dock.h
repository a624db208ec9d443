#pragma once

#include <QDockWidget>
#include <functional>
#include <string>

#include "app/project_file.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace mzr::gui {

// A substation project beside the pages: the substation, its bays and their relays as a tree.
// Choosing a relay (a double click, or Enter) hands it on; what that does is the main
// window's. The project is read and checked by the core; the dock only shows it.
class ProjectTreeDock : public QDockWidget {
    Q_OBJECT

  public:
    explicit ProjectTreeDock(QWidget* parent = nullptr);

    // Reads the project at `path` (the system's bytes of its name) and shows it. False, with
    // every fault at its line in `error`, when it is refused; the tree shown stays as it was.
    bool Open(const std::string& path, std::string& error);

    QTreeWidget* tree() const { return tree_; }
    const app::Project& project() const { return project_; }
    void SetOnRelayChosen(std::function<void(const app::ProjectRelay&)> onChosen) {
        onChosen_ = std::move(onChosen);
    }

  private:
    void ShowProject(const std::string& title);
    void OnItemActivated(QTreeWidgetItem* item);

    QTreeWidget* tree_ = nullptr;
    app::Project project_;
    std::function<void(const app::ProjectRelay&)> onChosen_;
};

}  // namespace mzr::gui
