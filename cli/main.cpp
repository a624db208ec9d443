#include <iostream>

#include "process_arguments.h"
#include "run.h"

int main(int argc, char** argv) {
    const mzr::cli::Utf8Console console;
    return mzr::cli::Run(mzr::cli::ProcessArguments(argc, argv), std::cin, std::cout, std::cerr,
                         mzr::cli::StandardTerminals());
}
