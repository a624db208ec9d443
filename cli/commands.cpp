#include "command.h"

namespace mzr::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"identify", "identify [--port DEV] [--address N] [--model-chars C]",
         "read the attached relay's model string and firmware version", RunIdentify},
        {"simulate",
         "simulate MODEL --model-chars C --registers N [--address N] [--version V]\n"
         "           [--link PATH] [--fault silent|delay:MS|exception:CODE|noise|split|gap|\n"
         "           wrong-model[:NAME]] [--fault-count K] [--line-speed]\n"
         "           [--state W,W] [--measurements V,...] [--fault-record V,...]",
         "run a virtual relay on a pseudo-terminal until interrupted", RunSimulate},
    };
    return commands;
}

}  // namespace mzr::cli
