#pragma once

#include <QString>

namespace mzr::gui {

// The home page that "홈페이지바로가기" opens, from the framework's own profile ("Quenwal co." /
// "SetLXRSeries", group "Settings", value "HomePage"), which is kept apart from the program's
// settings. A placeholder is stored there on first use, so that it can be found and changed.
QString HomePageAddress();

}  // namespace mzr::gui
