#include <array>
#include <ctime>
#include <optional>
#include <ostream>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "doc/cp949.h"
#include "document_io.h"
#include "files/report_header_file.h"
#include "files/whole_file.h"
#include "pages/settings_report.h"
#include "report_pdf.h"
#include "run.h"
#include "runtime/local_time.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr report: ";

constexpr std::array<OperandHelp, 1> kOperands = {
    {{"FILE", "a .mzr settings file; several with --pdf, one report after the other"}}};
constexpr std::array<OptionHelp, 2> kOptions = {{
    {"--output", "OUT",
     "write the report as the Report page saves it (CP949, CRLF) instead of UTF-8 on stdout", "-o"},
    {"--pdf", "OUT.pdf",
     "print the report on A4 pages into a PDF, as \"Export PDF...\" writes it; with -o as "
     "well, both are written, and without it nothing goes to stdout. With several FILEs, "
     "each report starts on a new page of the one PDF"},
}};
constexpr std::array<std::string_view, 4> kExamples = {
    "mzr report feeder3.mzr", "mzr report feeder3.mzr -o feeder3.txt",
    "mzr report feeder3.mzr --pdf feeder3.pdf",
    "mzr report feeder1.mzr feeder2.mzr feeder3.mzr --pdf bay-reports.pdf"};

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

// The report of one file, as the Report page shows it for the file's settings (see
// BuildSettingsReport) with the header kept beside the file; empty, with the reason on `err`.
std::optional<std::string> BuildFileReport(const std::string& path, CommandContext& context) {
    const auto document = LoadForCommand("report", path, context.err);
    if (!document) {
        return std::nullopt;
    }
    if (document->model == nullptr) {
        context.err << kName << path << " holds no model's settings\n";
        return std::nullopt;
    }
    std::string headerError;
    const auto header = platform::LoadReportHeader(path, headerError);
    if (!header) {
        context.err << kName << headerError << "\n";
        return std::nullopt;
    }
    return pages::BuildSettingsReport(*document->model, document->record, *header, LocalTimeNow());
}

// Several FILEs: one PDF of all their reports, each on pages of its own. Every file is read
// before anything is written, so that a bad one leaves no PDF of the others behind.
int RunReportsPdf(CommandContext& context, const std::vector<std::string>& files,
                  const std::string& pdf) {
    std::vector<ReportOfFile> reports;
    for (const std::string& file : files) {
        auto report = BuildFileReport(file, context);
        if (!report) {
            return kExitBadInput;
        }
        reports.push_back({std::move(*report), file});
    }
    std::string pdfError;
    if (!WriteReportsPdf(reports, pdf, pdfError)) {
        context.err << kName << pdfError << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace

extern const CommandHelp kReportHelp = {
    .synopsis = "report FILE [-o OUT] [--pdf OUT.pdf] | report FILE... --pdf OUT.pdf",
    .summary =
        "the report of a file's settings, with the header kept beside it in FILE.header: "
        "UTF-8 on stdout, or CP949 with CRLF into OUT; --pdf prints it on A4 pages into a PDF",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunReport(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().empty()) {
        return UsageError(context, kName, arguments ? "needs one FILE" : error);
    }
    const std::vector<std::string>& files = arguments->Positional();
    const auto pdf = arguments->Value("--pdf");
    // "--pdf -o OUT.pdf" would take "-o" for the PDF's name and the PDF's name for a FILE.
    if (pdf && (pdf->empty() || pdf->front() == '-')) {
        return UsageError(context, kName, "--pdf takes the PDF's name: --pdf OUT.pdf");
    }
    for (const std::string& file : files) {
        if (pdf && *pdf == file) {
            return UsageError(context, kName, "the PDF would be written over its FILE " + file);
        }
    }
    if (files.size() > 1) {
        if (!pdf || arguments->Has("--output")) {
            return UsageError(context, kName,
                              "several FILEs go into one PDF: --pdf OUT.pdf, without -o");
        }
        return RunReportsPdf(context, files, *pdf);
    }
    const auto report = BuildFileReport(files.front(), context);
    if (!report) {
        return kExitBadInput;
    }

    if (pdf) {
        std::string pdfError;
        if (!WriteReportPdf(*report, files.front(), *pdf, pdfError)) {
            context.err << kName << pdfError << "\n";
            return kExitBadInput;
        }
        if (!arguments->Has("--output")) {
            return kExitOk;
        }
    }
    const auto output = arguments->Value("--output");
    if (!output) {
        context.out << WithNewlines(*report);
        return kExitOk;
    }
    std::string saveError;
    if (!platform::SaveFileAtomically(*output, doc::Utf8ToCp949(*report), saveError)) {
        context.err << kName << saveError << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
