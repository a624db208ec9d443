/*
 * Copies strerror's text at once, as a later call may overwrite it.
 */
#include <cstring>

#include "files/whole_file.h"

namespace mzr::platform {

std::string SystemErrorText(int code) {
    return std::strerror(code);
}

}  // namespace mzr::platform
