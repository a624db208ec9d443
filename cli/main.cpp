#include <unistd.h>

#include <iostream>

#include "run.h"

int main(int argc, char** argv) {
    return mzr::cli::Run({argv + 1, argv + argc}, std::cin, std::cout, std::cerr,
                         {::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1});
}
