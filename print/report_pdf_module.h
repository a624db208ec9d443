#pragma once

// The PDF writer of `mzr report --pdf` is a module of its own that the command-line tool loads
// only when a PDF is asked for: painting text needs Qt Gui, and loading Qt Gui with its fonts,
// X and OpenGL libraries would cost every other command, the link commands included, several
// milliseconds at start. This header is the whole contract between the two; it is plain C so
// that nothing but these types crosses the boundary.

#include <stddef.h>

#ifdef _WIN32
#define MZR_REPORT_PDF_EXPORT __declspec(dllexport)
#else
#define MZR_REPORT_PDF_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Raised whenever the job or the function changes, so that a module left over from another
// build is refused instead of misread.
enum { kMzrReportPdfAbi = 2 };

// One report of the PDF, headed by its settings file's name.
struct MzrReportPdfJob {
    const char* report;  // UTF-8, `reportSize` bytes
    size_t reportSize;
    const char* settingsPath;  // the system's bytes of the name, NUL-terminated
};

// Writes the `jobCount` reports into one PDF, each starting on a new page, replacing `pdfPath`
// (the system's bytes of the name) whole or not at all. Returns 1 on success; 0 with a
// NUL-terminated reason in `error` (cut to `errorSize`) otherwise.
typedef int (*MzrWriteReportPdf)(int abi, const MzrReportPdfJob* jobs, size_t jobCount,
                                 const char* pdfPath, char* error, size_t errorSize);

#define MZR_WRITE_REPORT_PDF_SYMBOL "mzr_write_report_pdf"
}
