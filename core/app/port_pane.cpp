/*
 * Tracks the words shown for the port's state, tells the caller when they need writing again, and
 * decides whether a running virtual relay has to follow a change of model.
 */
#include "app/port_pane.h"

#include <string_view>

#include "app/relay_catalogue.h"
#include "app/shell_texts.h"

namespace mzr::app {

PortPane::PortPane() : text_(kPortCloseAtStartText) {}

bool PortPane::On(PortEvent event) {
    switch (event) {
        case PortEvent::kConnected:
            text_ = kPortOpenText;
            return true;
        case PortEvent::kConnectFailed:
            return false;
        case PortEvent::kClosed:
            text_ = kPortCloseText;
            return true;
        case PortEvent::kSeenClosed:
            // Compares the characters, not the pointers. Once a close has been shown, further
            // sightings return false and cause no rewrite.
            if (std::string_view(text_) != kPortOpenText) {
                return false;
            }
            text_ = kPortCloseText;
            return true;
    }
    return false;
}

bool VirtualRelayFollowsModel(int playedType, int viewType) {
    return playedType != 0 && playedType != viewType && FindRelayModel(viewType).has_value();
}

}  // namespace mzr::app
