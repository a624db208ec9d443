#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "app/transfer_rules.h"

class QWidget;

namespace mzr::ui {
class UserInterface;
}
namespace mzr::platform {
class CModbusLxr;
}
namespace mzr::store {
class SettingsStore;
}
namespace mzr::app {
class Session;
class StoredAddressSource;
}  // namespace mzr::app

namespace mzr::gui {

class CRelayView;
class DownloadVerifier;
class MouseCapture;
class ReportBatch;

// Asks for the file to save to, with the one filter and the suffix a bare name gets, starting
// at the suggested path (the document's folder and a name); an empty name for Cancel.
using SaveFileChooser = std::function<QString(const QString& filter, const QString& defaultSuffix,
                                              const QString& suggestedPath)>;
// Asks for a file to open, starting in `folder` (empty: the working folder); empty for Cancel.
using OpenFileChooser = std::function<QString(const QString& filter, const QString& folder)>;

// The main window's commands that carry settings, faults and reports between the current
// view, the relay and files: "PC -> Relay", "Relay -> PC", "Read fault", the two compares, the
// report save, the as-left record folder and the reports of several files. What each needs
// before it starts is the core's one rule.
class TransferCommands {
  public:
    struct Context {
        app::Session& session;
        store::SettingsStore& store;
        ui::UserInterface& ui;
        platform::CModbusLxr& comm;
        MouseCapture& capture;
        app::StoredAddressSource& address;
        std::function<bool()> portOpen;
        std::function<CRelayView*()> relayView;
        std::function<bool()> productionMode;
        const std::function<int(QDialog&)>& runDialog;
        const SaveFileChooser& chooseSaveFile;
        const OpenFileChooser& chooseCompareFile;
        QWidget* parent;
    };

    explicit TransferCommands(Context context);
    TransferCommands(const TransferCommands&) = delete;
    TransferCommands& operator=(const TransferCommands&) = delete;

    void OnDownload();
    void OnUpload();
    // The Status page's "Read": the relay's last fault record.
    void OnReadFault();
    void OnCompareWithFile();
    void OnCompareWithRelay();
    void OnReportSave();
    void OnRecordFolder();
    // The reports of several settings files, into one PDF or one print run.
    void OnExportReportsPdf();
    void OnPrintReports();

    DownloadVerifier& downloadVerifier() { return *verifier_; }
    ReportBatch& reportBatch() { return *reportBatch_; }

  private:
    bool MayStart(app::TransferCommand command) const;

    Context context_;
    // Both belong to the window, and go with it.
    DownloadVerifier* verifier_ = nullptr;
    ReportBatch* reportBatch_ = nullptr;
};

}  // namespace mzr::gui
