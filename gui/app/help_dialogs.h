#pragma once

class QWidget;

namespace mzr::gui {

// "Set MZR Series 정보": the program's name, version and the maker's notice.
void ShowAboutDialog(QWidget* parent);

// "고객지원(AS)": the maker's support contacts, with OK and Cancel that both close it.
void ShowSupportDialog(QWidget* parent);

}  // namespace mzr::gui
