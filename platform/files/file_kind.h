#pragma once

#include <sys/types.h>

namespace mzr::platform {

// What a file of this st_mode is, in words for a message: "a FIFO", "a character device".
const char* FileKindName(mode_t mode);

}  // namespace mzr::platform
