/*
 * Turns the file type bits of a mode into a fixed phrase for refusal messages; permission bits
 * play no part.
 */
#include "files/file_kind.h"

#include <sys/stat.h>

namespace mzr::platform {

const char* FileKindName(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    // Only a mode from lstat gets here: stat and fstat follow links.
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "not a regular file";
}

}  // namespace mzr::platform
