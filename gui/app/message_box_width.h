#pragma once

class QMessageBox;

namespace mzr::gui {

// Makes the box's text labels at least as wide as their longest word, so that a model name
// ("MZR-AEF01") or a device path (/dev/serial/by-id/...) never breaks inside itself: a message
// box wraps its text to about half the screen and breaks a word that is longer than that
// anywhere.
void KeepWordsWhole(QMessageBox& box);

}  // namespace mzr::gui
