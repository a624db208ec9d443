#include <ctime>
#include <ostream>

#include "arguments.h"
#include "command.h"
#include "doc/cp949.h"
#include "document_io.h"
#include "files/atomic_file.h"
#include "pages/report_builder.h"
#include "pages/settings_report.h"
#include "report_pdf.h"
#include "run.h"
#include "settings_arguments.h"

namespace mzr::cli {
namespace {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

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

// The report the Report page shows for the file's settings: the report fields written from the
// record as leaving the Setting page writes them, the model name set as the page sets it, the
// rest as at program start (no firmware version, no fault record), built with the local time.
int RunReport(CommandContext& context) {
    std::string error;
    const auto arguments =
        Arguments::Parse(WithLongOutputOption(context.words), {"--output", "--pdf"}, {}, error);
    if (!arguments || arguments->Positional().size() != 1) {
        context.err << "mzr report: " << (arguments ? "needs one FILE" : error) << "\n";
        return kExitUsage;
    }
    const auto document = LoadForCommand("report", arguments->Positional().front(), context.err);
    if (!document) {
        return kExitBadInput;
    }
    if (document->model == nullptr) {
        context.err << "mzr report: " << arguments->Positional().front()
                    << " holds no model's settings\n";
        return kExitBadInput;
    }
    pages::ReportFields fields;
    pages::ResetReportFields(fields);
    pages::WriteSettingsReportFields(*document->model, document->record, fields);
    if (document->model->switches.reportPageSetsModelName) {
        fields.modelName = std::string(document->model->modelName);
    }
    const std::string report = pages::BuildReport(fields, LocalNow());

    if (const auto pdf = arguments->Value("--pdf")) {
        std::string pdfError;
        if (!WriteReportPdf(report, arguments->Positional().front(), *pdf, pdfError)) {
            context.err << "mzr report: " << pdfError << "\n";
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
        context.err << "mzr report: " << saveError << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
