#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "process_arguments.h"
#include "run.h"

int main(int argc, char** argv) {
    int code = 0;
    {
        const mzr::cli::Utf8Console console;
        code = mzr::cli::Run(mzr::cli::ProcessArguments(argc, argv), std::cin, std::cout, std::cerr,
                             mzr::cli::StandardTerminals());
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    // The command's work is done: the port is closed, every file it wrote is synced and
    // closed, the store written, the output flushed and the console as it was. What a normal
    // return would still do is tear down the event loop's application object and the
    // libraries' static state, a millisecond that a script or a production line waits for on
    // every command.
    std::_Exit(code);
}
