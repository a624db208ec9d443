#include "gui/app/set_mzr_series_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QString>
#include <cstdio>

#include "app/language_choice.h"
#include "app/shell_texts.h"
#include "files/file_name.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_doc.h"
#include "gui/app/shell_log.h"
#include "gui/app/translation.h"

namespace mzr::gui {
namespace {

#ifdef _WIN32
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

}  // namespace

void LogStartupPlan(CMainFrame&, const app::StartupPlan& plan) {
    if (!plan.documentToOpen) {
        qCInfo(lcShell) << "start-up: no document on the command line"
                        << (plan.reopenLast ? "; the last file or model opens again" : "");
        return;
    }
    qCInfo(lcShell) << "start-up: open" << platform::FileNameFromBytes(*plan.documentToOpen)
                    << (plan.autoDownload ? "and download it (production mode)" : "");
}

CSetMZRSeriesApp::CSetMZRSeriesApp(store::SettingsStore& settings, ui::UserInterface& ui,
                                   platform::CModbusLxr& comm)
    : ui_(ui),
      settings_(settings, ui),
      comm_(comm),
      session_(app::kUntitledTitle),
      startupHook_([this](CMainFrame& frame, const app::StartupPlan& plan) {
          LogStartupPlan(frame, plan);
          RunStartupPlan(plan);
      }),
      quit_([](int exitCode) { QCoreApplication::exit(exitCode); }) {}

CSetMZRSeriesApp::~CSetMZRSeriesApp() = default;

bool CSetMZRSeriesApp::InitInstance(const std::vector<std::string>& arguments) {
    // The language comes first, so that the window is worded in it from the start; the rest
    // of the command line follows the start-up rules as it always has.
    const app::CommandLine line = app::ParseCommandLine(arguments);
    if (line.kind != app::CommandLine::Kind::kRun) {
        // main answers these before the application starts.
        std::fprintf(stderr, "setmzr: %s\n",
                     line.error.empty() ? "not a command line to start with" : line.error.c_str());
        return false;
    }
    SpeakLanguage(app::ChosenLanguage(line.language, settings_));

    // The window with an empty document and the initial view, whatever the command line says.
    mainFrame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
    document_ = std::make_unique<CSetMZRSeriesDoc>(session_, *mainFrame_, ui_);
    // Looked up when a download's reply arrives: the production mode may begin after the
    // view was made.
    mainFrame_->SetAutoDownload(pages::AutoDownload{
        [this] { return IsAutoDownloadStarted() != 0; },
        [this](int exitCode) {
            qCInfo(lcShell) << "production mode: the relay took the settings, exit" << exitCode;
            if (quit_) {
                quit_(exitCode);
            }
        }});
    mainFrame_->show();
    mainFrame_->FitToAvailableArea();

    SetAutoTestEnabled(app::ReadAutoTestSwitch(settings_));
    // Said once, now that the window is there to say it over.
    settings_.NoticeReadProblem();
    plan_ = app::PlanStartup(IsAutoTestEnabled(), line.arguments, kPosix);
    if ((plan_.documentToOpen || plan_.reopenLast) && startupHook_) {
        startupHook_(*mainFrame_, plan_);
    }
    return true;
}

void CSetMZRSeriesApp::ReopenLast() {
    // The last file, as a recent file opens (nothing is sent, nothing asked); one that is gone
    // is said once in the status bar and leaves the list, and the last model opens instead.
    const QStringList recent = document_->recentFiles().paths();
    if (!recent.isEmpty()) {
        const QString& last = recent.front();
        // Only a file that is there: a FIFO or a device left under the name is not read.
        if (QFileInfo(last).isFile()) {
            if (document_->OpenDocumentFile(last)) {
                return;
            }
        } else {
            document_->ForgetRecentFile(last);
            mainFrame_->statusBar()->showMessage(Tr(app::kLastFileMissingText) +
                                                 QDir::toNativeSeparators(last));
            qCInfo(lcShell) << "start-up: the last file is gone:" << last;
        }
    }
    if (const auto type = app::StoredRelayType(settings_)) {
        document_->OnNewDocumentOfType(*type);
    }
}

void CSetMZRSeriesApp::RunStartupPlan(const app::StartupPlan& plan) {
    if (plan.reopenLast) {
        ReopenLast();
        mainFrame_->UpdateCommandUi();
        return;
    }
    if (!plan.documentToOpen) {
        return;
    }
    // The argument is the system's bytes of the name, which need not be UTF-8; the document
    // gives the same bytes back to the system when it reads and saves the file.
    const bool opened =
        document_->OnOpenDocument(platform::FileNameFromBytes(*plan.documentToOpen), true);
    if (!plan.autoDownload) {
        return;
    }
    SetAutoDownloadStarted(1);
    if (!opened) {
        // Its message has been shown; the view holds no settings from this file to send.
        qCInfo(lcShell) << "production mode: the file did not open, nothing is sent";
        return;
    }
    // Connect's port opening without its status pane; a failure shows "Failed to open
    // Comport!   " and the download then finds the port closed and does nothing.
    mainFrame_->connection().OpenPort();
    mainFrame_->transfers().OnDownload();
    mainFrame_->UpdateCommandUi();
}

}  // namespace mzr::gui
