#include "command.h"

namespace mzr::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"models", "models", "list the relay models: type number, model string, register count",
         RunModels},
        {"new", "new MODEL -o FILE [NAME=VALUE ...]",
         "write a settings file with the model's initial values and the changes given", RunNew},
        {"show", "show FILE [--json]", "print the model and every setting of a settings file",
         RunShow},
        {"set", "set FILE NAME=VALUE ...",
         "change settings as the form takes them (validated, snapped to their steps)", RunSet},
        {"report", "report FILE [-o OUT]",
         "the report of a file's settings: UTF-8 on stdout, or CP949 with CRLF into OUT",
         RunReport},
        {"identify", "identify [--port DEV] [--address N] [--model-chars C]",
         "read the attached relay's model string and firmware version", RunIdentify},
        {"download", "download FILE [--port DEV] [--address N|LIST] [--yes]",
         "device check, then write FILE's settings into the relay; LIST (1-8,12) downloads to\n"
         "      several relays on one line in turn",
         RunDownload},
        {"upload", "upload MODEL -o FILE [--port DEV] [--address N]",
         "device check, then read the relay's settings into a new FILE", RunUpload},
        {"status", "status MODEL [--port DEV] [--address N] [--watch] [--json]",
         "the relay's lamps and measurements, once or every 2 s until Ctrl-C", RunStatus},
        {"fault", "fault read|clear MODEL [--port DEV] [--address N] [--json]",
         "print the relay's last fault record, or clear it and print the cleared record", RunFault},
        {"reset", "reset MODEL [--port DEV] [--address N]", "send the relay a remote reset",
         RunReset},
        {"config", "config [KEY [VALUE]] [--json]",
         "read or write the stored settings: COMM/ComPort, COMM/Slave Address, COMM/Device,\n"
         "      AutoTest/Auto, Relay/TYPE; no KEY lists them all",
         RunConfig},
        {"simulate",
         "simulate MODEL [--model-chars C --registers N] [--address N] [--version V]\n"
         "           [--link PATH] [--fault silent|delay:MS|exception:CODE|noise|split|gap|\n"
         "           wrong-model[:NAME]|stray-before|stray-after|late-echo[:MS]]\n"
         "           [--fault-count K] [--line-speed [--baud B]]\n"
         "           [--state W,W] [--measurements V,...] [--fault-record V,...]",
         "run a virtual relay on a pseudo-terminal until interrupted", RunSimulate},
    };
    return commands;
}

}  // namespace mzr::cli
