#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace mzr::platform {

// What a file is, in words for a message: "a FIFO", "a character device", "a folder".
#ifdef _WIN32
// From GetFileType (FILE_TYPE_CHAR for NUL, CON or COM1; FILE_TYPE_PIPE) and, for a file on
// a disk, its attributes (a folder).
const char* FileKindName(unsigned long fileType, unsigned long attributes);
#else
// From st_mode.
const char* FileKindName(mode_t mode);
#endif

}  // namespace mzr::platform
