#pragma once

#include <string>
#include <vector>

namespace mzr::cli {

// The words of this process's command line after the program's name, as the bytes that a
// file name is kept in: argv on POSIX. On Windows argv holds them in the ANSI code page,
// which cannot hold every name (a Hangul name on a Western system), so they come from the
// UTF-16 command line, as UTF-8.
std::vector<std::string> ProcessArguments(int argc, char** argv);

// For the life of this object, a Windows console shows what the program writes as UTF-8,
// the form every text of the program has; the console's own code page comes back afterwards.
// Nothing on POSIX, whose terminals take UTF-8 already.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

  private:
    [[maybe_unused]] unsigned previousCodePage_ = 0;
};

}  // namespace mzr::cli
