/*
 * Makes the program's text UTF-8 at both ends, the words coming in and the console going out; on
 * POSIX the words are copied from argv and the console is left alone.
 */
#include "process_arguments.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "files/wide_name.h"
#endif

namespace mzr::cli {

std::vector<std::string> ProcessArguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> words;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Word 0 is the program's name. If the split failed, `wide` is null and the list stays empty.
    for (int i = 1; wide != nullptr && i < count; ++i) {
        words.push_back(platform::Utf8Of(wide[i]));
    }
    ::LocalFree(wide);
    return words;
#else
    // With argc 0 both ends are argv, which gives an empty list.
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
#endif
}

Utf8Console::Utf8Console() {
#ifdef _WIN32
    previousCodePage_ = ::GetConsoleOutputCP();
    // Zero means the call failed, as it does without a console; the destructor then restores
    // nothing.
    if (previousCodePage_ != 0) {
        ::SetConsoleOutputCP(CP_UTF8);
    }
#endif
}

Utf8Console::~Utf8Console() {
#ifdef _WIN32
    if (previousCodePage_ != 0) {
        ::SetConsoleOutputCP(previousCodePage_);
    }
#endif
}

}  // namespace mzr::cli
