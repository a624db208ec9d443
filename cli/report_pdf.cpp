/*
 * Writes settings reports into a PDF through a writer function that lives in a shared library,
 * looked for near the running program and loaded at run time. WriteReportPdf wraps its one report
 * in a list and goes through WriteReportsPdf. That function gets the writer from LoadWriter,
 * passes it plain pointers and lengths, and turns its return code and reason text into true, or
 * false with `error`.
 */
#include "report_pdf.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "print/report_pdf_module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace mzr::cli {
namespace {

// Where the module lies beside the program: in the same folder in a build tree and on Windows,
// in the program's library folder once installed (MZR_REPORT_PDF_DIR, relative to the folder
// of the installed program).
std::vector<std::filesystem::path> ModuleCandidates() {
    std::filesystem::path program;
#ifdef _WIN32
    std::array<wchar_t, 32768> buffer{};
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), buffer.size());
    // GetModuleFileNameW returns 0 on failure and the buffer's size when it had to cut the path;
    // either way `program` stays empty instead of naming a wrong folder.
    if (length > 0 && length < buffer.size()) {
        program = std::filesystem::path(std::wstring(buffer.data(), length));
    }
#else
    std::error_code error;
    // The link names the real executable, so an mzr started through a symlink still looks beside
    // the real one. With the error_code a failure gives an empty path instead of throwing.
    program = std::filesystem::read_symlink("/proc/self/exe", error);
#endif
    if (program.empty()) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / MZR_REPORT_PDF_MODULE, folder / MZR_REPORT_PDF_DIR / MZR_REPORT_PDF_MODULE};
}

// The module's writer, loaded once for the process's lifetime; null with `error` when no
// candidate loads or a loaded one lacks the writer.
MzrWriteReportPdf LoadWriter(std::string& error) {
    for (const std::filesystem::path& candidate : ModuleCandidates()) {
        std::error_code missing;
        // A candidate that is absent is passed over without a word in `error`, which keeps it free
        // for a module that is there but fails.
        if (!std::filesystem::exists(candidate, missing)) {
            continue;
        }
#ifdef _WIN32
        HMODULE module = ::LoadLibraryW(candidate.c_str());
        if (module == nullptr) {
            error = "cannot load " + candidate.string();
            continue;
        }
        auto* writer = reinterpret_cast<MzrWriteReportPdf>(
            reinterpret_cast<void*>(::GetProcAddress(module, MZR_WRITE_REPORT_PDF_SYMBOL)));
#else
        // RTLD_NOW resolves every function at once, so a module with a missing dependency fails
        // here and not halfway through a PDF.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* reason = ::dlerror();
            error = reason != nullptr ? reason : "cannot load " + candidate.string();
            continue;
        }
        auto* writer =
            reinterpret_cast<MzrWriteReportPdf>(::dlsym(module, MZR_WRITE_REPORT_PDF_SYMBOL));
#endif
        // The module's handle is never closed: the writer's address is good only while the module
        // stays loaded.
        if (writer != nullptr) {
            return writer;
        }
        error = candidate.string() + " holds no PDF writer";
    }
    // Relies on the caller passing an empty `error`: text in it here means a candidate was found
    // but failed, which tells more than "not installed".
    if (error.empty()) {
        error = "the PDF writer " MZR_REPORT_PDF_MODULE " is not installed beside mzr";
    }
    return nullptr;
}

}  // namespace

bool WriteReportPdf(const std::string& report, const std::string& settingsPath,
                    const std::string& pdfPath, std::string& error) {
    return WriteReportsPdf({{report, settingsPath}}, pdfPath, error);
}

bool WriteReportsPdf(const std::vector<ReportOfFile>& reports, const std::string& pdfPath,
                     std::string& error) {
    const MzrWriteReportPdf writer = LoadWriter(error);
    if (writer == nullptr) {
        return false;
    }
    std::vector<MzrReportPdfJob> jobs;
    jobs.reserve(reports.size());
    for (const ReportOfFile& one : reports) {
        // A job only borrows its text and path from `reports`, which therefore must stay unchanged
        // until the writer returns.
        jobs.push_back({one.report.data(), one.report.size(), one.settingsPath.c_str()});
    }
    // Zeroed, so that `reason` reads as an empty string if the writer fails without giving one.
    // Only a return of exactly 1 counts as success.
    std::array<char, 1024> reason{};
    if (writer(kMzrReportPdfAbi, jobs.data(), jobs.size(), pdfPath.c_str(), reason.data(),
               reason.size()) != 1) {
        error = reason.data();
        return false;
    }
    return true;
}

}  // namespace mzr::cli
