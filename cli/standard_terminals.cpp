#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "run.h"

namespace mzr::cli {
namespace {

#ifdef _WIN32
// A console, not merely a character device: _isatty is true for NUL too, so that
// "mzr download a.mzr < NUL" would ask a question that nobody can answer.
bool IsConsole(DWORD stream) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(stream), &mode) != 0;
}
#endif

}  // namespace

Terminals StandardTerminals() {
#ifdef _WIN32
    return {IsConsole(STD_INPUT_HANDLE), IsConsole(STD_ERROR_HANDLE)};
#else
    return {::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1};
#endif
}

}  // namespace mzr::cli
