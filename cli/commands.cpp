#include <ostream>

#include "command.h"

namespace mzr::cli {

// A new command adds its row here and keeps its CommandHelp beside its handler.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"models", RunModels, &kModelsHelp},
        {"new", RunNew, &kNewHelp},
        {"show", RunShow, &kShowHelp},
        {"set", RunSet, &kSetHelp},
        {"export", RunExport, &kExportHelp},
        {"import", RunImport, &kImportHelp},
        {"report", RunReport, &kReportHelp},
        {"identify", RunIdentify, &kIdentifyHelp},
        {"download", RunDownload, &kDownloadHelp},
        {"upload", RunUpload, &kUploadHelp},
        {"status", RunStatus, &kStatusHelp},
        {"fault", RunFault, &kFaultHelp},
        {"reset", RunReset, &kResetHelp},
        {"diff", RunDiff, &kDiffHelp},
        {"scan", RunScan, &kScanHelp},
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
