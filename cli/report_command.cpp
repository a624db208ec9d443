#include <array>
#include <ctime>
#include <ostream>

#include "arguments.h"
#include "command.h"
#include "doc/cp949.h"
#include "document_io.h"
#include "files/whole_file.h"
#include "pages/report_builder.h"
#include "pages/settings_report.h"
#include "report_pdf.h"
#include "run.h"
#include "runtime/local_time.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr report: ";

constexpr std::array<OperandHelp, 1> kOperands = {{{"FILE", "a .mzr settings file"}}};
constexpr std::array<OptionHelp, 2> kOptions = {{
    {"--output", "OUT",
     "write the report as the Report page saves it (CP949, CRLF) instead of UTF-8 on stdout", "-o"},
    {"--pdf", "OUT.pdf",
     "print the report on A4 pages into a PDF, as \"Export PDF...\" writes it; with -o as "
     "well, both are written, and without it nothing goes to stdout"},
}};
constexpr std::array<std::string_view, 3> kExamples = {"mzr report feeder3.mzr",
                                                       "mzr report feeder3.mzr -o feeder3.txt",
                                                       "mzr report feeder3.mzr --pdf feeder3.pdf"};

// The builder ends its lines in "\r\n" as the report file keeps them; a terminal wants "\n".
std::string WithNewlines(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        result += text[i];
    }
    return result;
}

}  // namespace

extern const CommandHelp kReportHelp = {
    .synopsis = "report FILE [-o OUT] [--pdf OUT.pdf]",
    .summary =
        "the report of a file's settings: UTF-8 on stdout, or CP949 with CRLF into OUT; --pdf "
        "prints it on A4 pages into a PDF",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

// The report the Report page shows for the file's settings: the report fields written from the
// record as leaving the Setting page writes them, the model name set as the page sets it, the
// rest as at program start (no firmware version, no fault record), built with the local time.
int RunReport(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().size() != 1) {
        return UsageError(context, kName, arguments ? "needs one FILE" : error);
    }
    const auto document = LoadForCommand("report", arguments->Positional().front(), context.err);
    if (!document) {
        return kExitBadInput;
    }
    if (document->model == nullptr) {
        context.err << kName << arguments->Positional().front() << " holds no model's settings\n";
        return kExitBadInput;
    }
    pages::ReportFields fields;
    pages::ResetReportFields(fields);
    pages::WriteSettingsReportFields(*document->model, document->record, fields);
    if (document->model->switches.reportPageSetsModelName) {
        fields.modelName = std::string(document->model->modelName);
    }
    const std::string report = pages::BuildReport(fields, LocalTimeNow());

    if (const auto pdf = arguments->Value("--pdf")) {
        std::string pdfError;
        if (!WriteReportPdf(report, arguments->Positional().front(), *pdf, pdfError)) {
            context.err << kName << pdfError << "\n";
            return kExitBadInput;
        }
        if (!arguments->Has("--output")) {
            return kExitOk;
        }
    }
    const auto output = arguments->Value("--output");
    if (!output) {
        context.out << WithNewlines(report);
        return kExitOk;
    }
    std::string saveError;
    if (!platform::SaveFileAtomically(*output, doc::Utf8ToCp949(report), saveError)) {
        context.err << kName << saveError << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
