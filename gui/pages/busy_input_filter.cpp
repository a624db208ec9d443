/*
 * Swallows selected event types on a page while a callback reports a transaction; the callback is
 * asked afresh at each listed event, so no state is kept here.
 */
#include "gui/pages/busy_input_filter.h"

#include <QWidget>
#include <algorithm>

namespace mzr::gui {

BusyInputFilter::BusyInputFilter(std::function<bool()> busy,
                                 std::initializer_list<QEvent::Type> dropped, QObject* parent)
    : QObject(parent), busy_(std::move(busy)), dropped_(dropped) {}

void BusyInputFilter::InstallOn(QWidget& page) {
    page.installEventFilter(this);
    // The search is recursive but happens once: widgets created later are not filtered.
    for (QWidget* child : page.findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool BusyInputFilter::eventFilter(QObject*, QEvent* event) {
    const bool listed =
        std::find(dropped_.begin(), dropped_.end(), event->type()) != dropped_.end();
    return listed && busy_();
}

}  // namespace mzr::gui
