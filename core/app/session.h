#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_state.h"
#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/report_header.h"

namespace mzr::app {

// What the window and the settings document watch. Each hears of a change the other made, so
// that neither has to call the other.
class SessionObserver {
  public:
    virtual ~SessionObserver() = default;

    // A relay type was chosen or read from a file: its model's view is to be made, also when
    // the number did not change (a fresh view starts from the model's initial settings). The
    // session titles the document for the new view once every observer has heard of it.
    virtual void OnRelayTypeChanged(int /*type*/) {}
    // A page changed what the document holds (a setting, the report text).
    virtual void OnSettingChanged() {}
    virtual void OnDocumentTitleChanged(const std::string& /*title*/) {}
    virtual void OnDocumentModifiedChanged(bool /*modified*/) {}
    virtual void OnLoadingBegun() {}
    virtual void OnLoadingEnded() {}
    // The recent files, newest first, each path as the system's bytes of the name.
    virtual void OnRecentFilesChanged(const std::vector<std::string>& /*paths*/) {}
};

// What the Setting page of the current Relay view registers: the two setting transactions the
// main window's "PC -> Relay" and "Relay -> PC" start. The input lock is held when they are
// called; a download refused before anything is sent releases it.
class SettingTransfer {
  public:
    virtual ~SettingTransfer() = default;
    virtual void StartDownload() = 0;
    virtual void StartUpload() = 0;
};

// What the window registers: the relay selection dialog. It only asks; the session takes the
// answer as the relay type, and the window hears of it as of any other change of type.
class RelaySelector {
  public:
    virtual ~RelaySelector() = default;
    // The type OK took (0 when nothing was marked and nothing stored), none on Cancel.
    virtual std::optional<int> ChooseRelay() = 0;
};

// What the settings document registers: the file commands the window's menus, the recent
// files, a dropped file and the initial view's button go to.
class DocumentCommands {
  public:
    virtual ~DocumentCommands() = default;
    virtual void FileNew() = 0;
    virtual void FileOpen() = 0;
    virtual void FileSave() = 0;
    virtual void FileSaveAs() = 0;
    // The new-document path without the save question.
    virtual bool NewDocument() = 0;
    // A file named by the system's bytes of its path, which need not be UTF-8: the save
    // question, then the file.
    virtual bool OpenFile(const std::string& path) = 0;
    // The question before a modified document is given up; true to go on.
    virtual bool SaveModified() = 0;
    // The SHA-256 of the saved file when the document, as it would be written now, is that
    // file; empty otherwise (no file, or changed since).
    virtual std::string UnchangedFileSha256() const { return {}; }
    // The document's file as the system's bytes of its absolute path; empty while it has none.
    // The file dialogs start beside it.
    virtual std::string PathName() const { return {}; }
    // Whether the document has a saved file whose settings the current view can take back,
    // and taking them back (with the file's report text), one step the Setting page can undo.
    virtual bool CanRevertToSaved() const { return false; }
    virtual void RevertToSaved() {}
};

// The state the window and the document share, without Qt: the relay type number, the
// document's title and modified mark, the program-wide report fields and the flag raised while
// a file is read (`documentLoading`). Whoever changes it goes through here, and every observer
// hears of it; requests for what only one side can do (select a relay, run a file command,
// start a setting transaction) are forwarded to whoever registered for them.
class Session {
  public:
    explicit Session(std::string untitledTitle);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void AddObserver(SessionObserver& observer);
    void RemoveObserver(SessionObserver& observer);

    // ---- the relay type number: 0 while no model is chosen, else 1..17
    int relayType() const { return relayType_; }
    // The observers make the type's view; then the document is titled for it (a selection
    // titles it by the model, and the model's title rule settles it), and the title is told
    // once, after the whole change.
    void SetRelayType(int type);
    void NotifySettingChanged();

    // ---- the document
    const DocumentState& document() const { return document_; }
    // Runs `change` on the document state and tells the observers what it changed.
    void ChangeDocument(const std::function<void(DocumentState&)>& change);
    void SetDocumentTitle(std::string title);
    void SetModified(bool modified);
    void ShowRecentFiles(const std::vector<std::string>& paths);

    // ---- the report fields and the loading flag, which pages read by reference
    pages::ReportFields& reportFields() { return reportFields_; }
    const bool& documentLoading() const { return documentLoading_; }
    void BeginLoading();
    void EndLoading();

    // ---- the document's report header: read from beside its file, or set by the user; the
    // Report page builds with it. A header file that is there but does not read leaves the
    // header empty and says why in `problem`, shown on the Report page rather than asked.
    const pages::ReportHeader& reportHeader() const { return reportHeader_; }
    const std::string& reportHeaderProblem() const { return reportHeaderProblem_; }
    void SetReportHeader(pages::ReportHeader header, std::string problem = {});

    // ---- forwarded requests; a registration ends with Unregister... of the same object
    void RegisterSettingTransfer(SettingTransfer& transfer) { settingTransfer_ = &transfer; }
    void UnregisterSettingTransfer(const SettingTransfer& transfer);
    // False when no Setting page is registered: nothing was started.
    bool StartDownload();
    bool StartUpload();

    void RegisterRelaySelector(RelaySelector& selector) { relaySelector_ = &selector; }
    void UnregisterRelaySelector(const RelaySelector& selector);
    // Asks the registered selection, and takes its answer as the relay type. False on
    // Cancel, and when no window has registered.
    bool SelectRelay();

    void RegisterDocument(DocumentCommands& commands) { documentCommands_ = &commands; }
    void UnregisterDocument(const DocumentCommands& commands);
    // The document's commands; null while there is no document.
    DocumentCommands* documentCommands() const { return documentCommands_; }

  private:
    template <typename Notice>
    void Notify(const Notice& notice);

    int relayType_ = 0;
    DocumentState document_;
    std::string toldTitle_;
    bool toldModified_ = false;
    pages::ReportFields reportFields_;
    pages::ReportHeader reportHeader_;
    std::string reportHeaderProblem_;
    bool documentLoading_ = false;
    std::vector<SessionObserver*> observers_;
    SettingTransfer* settingTransfer_ = nullptr;
    RelaySelector* relaySelector_ = nullptr;
    DocumentCommands* documentCommands_ = nullptr;
};

}  // namespace mzr::app
