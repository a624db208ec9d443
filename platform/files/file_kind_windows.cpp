/*
 * Turns a file type into the words a refusal puts after "it is"; the attributes count only for a
 * disk file, so a device or pipe may pass zero.
 */
#include <windows.h>

#include "files/file_kind.h"

namespace mzr::platform {

const char* FileKindName(unsigned long fileType, unsigned long attributes) {
    switch (fileType) {
        case FILE_TYPE_DISK:
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "a folder" : "a regular file";
        case FILE_TYPE_CHAR:
            return "a character device";
        case FILE_TYPE_PIPE:
            return "a pipe";
        default:
            return "a file of unknown kind";
    }
}

}  // namespace mzr::platform
