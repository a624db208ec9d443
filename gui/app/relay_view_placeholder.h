#pragma once

#include <QWidget>

#include "app/shell_commands.h"

namespace mzr::gui {

// Stands where a model's Relay view (its sheet with the Setting, Status and Report pages)
// will be: it names the model and has no pages yet, so no page is active.
class RelayViewPlaceholder : public QWidget {
    Q_OBJECT

  public:
    RelayViewPlaceholder(int relayType, QWidget* parent = nullptr);

    int relayType() const { return relayType_; }
    app::RelayPage activePage() const { return app::RelayPage::kNone; }

  private:
    int relayType_;
};

}  // namespace mzr::gui
