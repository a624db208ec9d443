#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "run.h"

int main(int argc, char** argv) {
    const int code = mzr::cli::Run({argv + 1, argv + argc}, std::cin, std::cout, std::cerr,
                                   {::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1});
    // The command's work is done: the port is closed, every file it wrote is synced and
    // closed, the store written. What a normal return would still do is tear down the event
    // loop's application object and the libraries' static state, a millisecond that a script
    // or a production line waits for on every command. Only the output is left to flush.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
