#include <ostream>

#include "command.h"

namespace mzr::cli {

// A new command adds its row here and keeps its CommandHelp beside its handler; a command that
// talks to a relay says on its row what it needs of the link, and SetUpLink does it.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"models", RunModels, &kModelsHelp},
        {"new", RunNew, &kNewHelp},
        {"show", RunShow, &kShowHelp},
        {"set", RunSet, &kSetHelp},
        {"export", RunExport, &kExportHelp},
        {"import", RunImport, &kImportHelp},
        {"report", RunReport, &kReportHelp},
        {"identify", RunIdentify, &kIdentifyHelp, kNeedsLink},
        {"download", RunDownload, &kDownloadHelp, kNeedsLink | kTakesAddressList},
        {"upload", RunUpload, &kUploadHelp, kNeedsLink},
        {"status", RunStatus, &kStatusHelp, kNeedsLink},
        {"fault", RunFault, &kFaultHelp, kNeedsLink},
        {"reset", RunReset, &kResetHelp, kNeedsLink},
        {"diff", RunDiff, &kDiffHelp, kNeedsLink},
        {"scan", RunScan, &kScanHelp, kNeedsPort},
        {"project", RunProject, &kProjectHelp},
        {"config", RunConfig, &kConfigHelp},
        {"simulate", RunSimulate, &kSimulateHelp},
    };
    return commands;
}

int UsageError(const CommandContext& context, std::string_view prefix, std::string_view message) {
    context.err << prefix << message << " (see 'mzr " << context.commandName << " --help')\n";
    return kExitUsage;
}

}  // namespace mzr::cli
