/*
 * Holds the table that ties each command word to the handler that runs it, together with the usage
 * and description texts. The table is plain data: no words are parsed and no handler is called
 * here. The texts promise options, defaults and exit codes to the user, and the compiler cannot
 * check them against the handlers, so a change to a handler's options or exit codes needs a
 * matching change in its row.
 */
#include "command.h"

namespace mzr::cli {

// The static local is built on the first call, and later calls return the same vector by const
// reference, so a caller may keep the reference or a pointer to a row until statics are destroyed
// at exit. The language makes this first initialisation thread-safe. Building on demand also lets
// a static initialiser in another file call this without depending on the order in which files are
// initialised.
const std::vector<Command>& Commands() {
    // A text that runs over several lines carries its own breaks: \n followed by the blanks that
    // indent the next line, six in the descriptions and eleven in the usage texts. Adjacent
    // literals join without a separator, so a piece that ends in mid-sentence needs its own blank
    // or \n at the joint. A new row goes where the user should read it in the listing, not simply
    // at the end.
    static const std::vector<Command> commands = {
        {"models", "models", "list the relay models: type number, model string, register count",
         RunModels},
        {"new", "new MODEL -o FILE [NAME=VALUE ...]",
         "write a settings file with the model's initial values and the changes given", RunNew},
        {"show", "show FILE [--json]", "print the model and every setting of a settings file",
         RunShow},
        {"set", "set FILE NAME=VALUE ...",
         "change settings as the form takes them (validated, snapped to their steps)", RunSet},
        {"report", "report FILE [-o OUT] [--pdf OUT.pdf]",
         "the report of a file's settings: UTF-8 on stdout, or CP949 with CRLF into OUT;\n"
         "      --pdf prints it on A4 pages into a PDF",
         RunReport},
        {"identify", "identify [--port DEV] [--address N] [--model-chars C]",
         "read the attached relay's model string and firmware version", RunIdentify},
        {"download",
         "download FILE [--port DEV] [--address N|LIST] [--yes] [--before]\n"
         "           [--verify [--record DIR]]",
         "device check, then write FILE's settings into the relay; LIST (1-8,12) downloads to\n"
         "      several relays on one line in turn. --before prints what the download changes\n"
         "      first; --verify reads the settings back (at the relay's new address and baud\n"
         "      rate, if the file changes them) and ends with exit 7 and the settings that\n"
         "      differ when the relay holds others; --record DIR then writes an as-left record",
         RunDownload},
        {"upload", "upload MODEL -o FILE [--port DEV] [--address N]",
         "device check, then read the relay's settings into a new FILE", RunUpload},
        {"status", "status MODEL [--port DEV] [--address N] [--watch] [--json]",
         "the relay's lamps and measurements, once or every 2 s until Ctrl-C", RunStatus},
        {"fault", "fault read|clear MODEL [--port DEV] [--address N] [--json]",
         "print the relay's last fault record, or clear it and print the cleared record", RunFault},
        {"reset", "reset MODEL [--port DEV] [--address N]", "send the relay a remote reset",
         RunReset},
        {"diff",
         "diff A.mzr B.mzr [--json] | diff A.mzr --relay [--port DEV] [--address N] [--json]",
         "one line per setting that differs (\"TOCR / Pickup: 5.0 A -> 7.3 A\"), A first;\n"
         "      nothing and exit 0 when they agree, exit 6 when they differ; --relay reads the\n"
         "      relay by an upload. JSON: {\"model\": M, \"equal\": B, \"differences\":\n"
         "      [{\"name\", \"group\", \"label\", \"a\", \"b\", \"aText\", \"bText\"}, ...]}",
         RunDiff},
        {"scan", "scan [--port DEV] [--addresses LIST] [--bauds B,...] [--first] [--json]",
         "look for relays on the line: a device check to each address (default 1-247) at each\n"
         "      baud rate (default 19200), one try each; prints \"address 3, 19200 baud: MZR-A01\n"
         "      firmware 1.00\" for each relay that answers; --first stops at the first; exit 2\n"
         "      when none answers. It never writes to a relay. JSON: {\"found\": [{\"address\",\n"
         "      \"baud\", \"model\", \"firmware\", \"exception\"}, ...]}",
         RunScan},
        {"config", "config [KEY [VALUE]] [--json]",
         "read or write the stored settings: COMM/ComPort, COMM/Slave Address, COMM/Device,\n"
         "      AutoTest/Auto, Relay/TYPE; no KEY lists them all",
         RunConfig},
        {"simulate",
         "simulate MODEL [--model-chars C --registers N] [--address N|LIST] [--version V]\n"
         "           [--link PATH] [--fault silent|delay:MS|exception:CODE|noise|split|gap|\n"
         "           wrong-model[:NAME]|stray-before|stray-after|late-echo[:MS]|\n"
         "           keeps-other:K=V]\n"
         "           [--fault-count K] [--line-speed [--baud B]]\n"
         "           [--state W,W] [--measurements V,...] [--fault-record V,...]",
         "run a virtual relay on a pseudo-terminal until interrupted; LIST (1-8,12) puts one\n"
         "      relay per address on one line, and --fault A:FAULT,... gives each its own fault",
         RunSimulate},
    };
    return commands;
}

}  // namespace mzr::cli
