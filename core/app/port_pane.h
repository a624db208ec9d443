#pragma once

namespace mzr::app {

// What happened to the port, as the window's pane 2 hears of it.
enum class PortEvent {
    kConnected,      // Connect opened it
    kConnectFailed,  // Connect could not open it (its message is said elsewhere)
    kClosed,         // closed by the program: Disconnect, a port change, a virtual relay that
                     // could not follow the model
    kSeenClosed,     // found closed at an update: the Status page let a silent relay go, an
                     // adapter was pulled out
};

// Pane 2 of the status bar: the port's state in the words of its indicator. It starts with
// the indicator's own text, in lower case, and changes only by what Connect and Disconnect
// write; a failed Connect leaves it as it was.
class PortPane {
  public:
    PortPane();
    // True when the pane is to be written again (with its text and the link's description);
    // a close seen at an update rewrites only a pane that still says the port is open.
    bool On(PortEvent event);
    const char* text() const { return text_; }

  private:
    const char* text_;
};

// Whether a switch to `viewType` restarts the virtual relay, which plays the model being
// edited: one runs (`playedType` is not 0), plays another model, and the view is a model's.
bool VirtualRelayFollowsModel(int playedType, int viewType);

}  // namespace mzr::app
