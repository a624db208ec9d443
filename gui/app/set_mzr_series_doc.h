#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/document_state.h"
#include "app/session.h"
#include "gui/app/recent_file_list.h"
#include "pages/settings_record.h"

namespace mzr::ui {
class UserInterface;
}

namespace mzr::gui {

class CRelayView;
class DocumentHost;

// The settings document: the relay type number, the Setting page's record and the Report
// page's text as one ".mzr" file. It holds no settings of its own (they live in the pages of
// the current Relay view) and keeps its title and modified mark in the session, which the
// window shows; it keeps the path and the recent files, and carries the framework's New, Open,
// Save and Save As with their questions.
//
// Reading is all or nothing: the whole file is read and checked before anything in the window
// changes, so a file that fails leaves the view and its settings as they were. Saving never
// loses the old file: the active page is validated first (nothing is written when a field is
// wrong) and the new file replaces the old one only once it is complete.
class CSetMZRSeriesDoc : private app::DocumentCommands, private app::SessionObserver {
  public:
    // Asks for a file to open with the one filter; an empty name for Cancel.
    using OpenFileChooser = std::function<QString(const QString& filter)>;

    // Registers its file commands with the session, watches it for the pages' change notice
    // and the title rule, and runs start-up's first New, which leaves the initial view.
    CSetMZRSeriesDoc(app::Session& session, DocumentHost& host, ui::UserInterface& ui);
    ~CSetMZRSeriesDoc();
    CSetMZRSeriesDoc(const CSetMZRSeriesDoc&) = delete;
    CSetMZRSeriesDoc& operator=(const CSetMZRSeriesDoc&) = delete;

    // The file menu. New asks to save a modified document, then for the relay model. Open asks
    // for the file, then to save a modified document, then reads it.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    // A recent file, a file dropped on the window: the save question, then the file. A recent
    // file that cannot be opened leaves the list. True when it was opened.
    bool OpenDocumentFile(const QString& path);

    // After the first time, asks for a relay model; Cancel restores the saved title and keeps
    // the view and its settings. The initial view's button calls it directly.
    bool OnNewDocument();
    // A normal start's new document of the model chosen last, without asking for it; false
    // when the type is not a model.
    bool OnNewDocumentOfType(int type);
    // A recent file that is no longer there leaves the list.
    void ForgetRecentFile(const QString& path);
    // Reads `path` and, when the whole file is sound, shows its model with its settings and
    // report text. A failure shows "Failed to open document." with the file and the reason and
    // changes nothing. `fromCommandLine`: start-up's open, which also takes the file's title as
    // the one to restore.
    bool OnOpenDocument(const QString& path, bool fromCommandLine);
    // Validates the active page and writes the file atomically. False, with the message shown,
    // when a field is wrong (the focus stays on it) or the file cannot be written (the old
    // file is then unchanged); the document stays modified.
    bool OnSaveDocument(const QString& path);
    // "Save changes to plant.mzr?" while modified: Yes saves (false if that fails or its file
    // dialog is cancelled), No discards, Cancel returns false.
    bool SaveModified();

    const app::DocumentState& state() const { return session_.document(); }
    bool IsModified() const { return state().IsModified(); }
    QString pathName() const { return pathName_; }
    const RecentFileList& recentFiles() const { return recentFiles_; }
    void SetOpenFileChooser(OpenFileChooser chooser) { chooseOpenFile_ = std::move(chooser); }

  private:
    // DocumentCommands, as the window's commands reach the document.
    void FileNew() override { OnFileNew(); }
    void FileOpen() override { OnFileOpen(); }
    void FileSave() override { OnFileSave(); }
    void FileSaveAs() override { OnFileSaveAs(); }
    bool NewDocument() override { return OnNewDocument(); }
    bool OpenFile(const std::string& path) override;
    std::string UnchangedFileSha256() const override;
    std::string PathName() const override;
    bool CanRevertToSaved() const override;
    void RevertToSaved() override;
    // SessionObserver
    void OnSettingChanged() override;

    bool DoFileSave();
    // Save As when `path` is empty.
    bool DoSave(QString path);
    // The file's bytes from the window; false when the active page's values fail validation
    // or the model cannot be stored.
    bool StoreBytes(std::vector<std::uint8_t>& bytes);
    // The bytes a save would write now, without a message or a change of the page; none when
    // a field does not read or the model cannot be stored.
    std::optional<std::vector<std::uint8_t>> BytesNow() const;
    // The file of `view`'s model with `record` and the report text its page shows (the
    // opened file's own bytes while the page still shows that text).
    std::vector<std::uint8_t> FileBytes(const CRelayView& view,
                                        const pages::SettingsRecord& record) const;
    void SetPathName(const QString& path, bool fromCommandLine);
    // The settings of the file just read or written, and the report text the view shows.
    void KeepSavedSettings(const pages::SettingsRecord& record);
    // The report header beside the file at `path` into the session.
    void LoadReportHeader(const QString& path);
    void ShowRecentFiles();

    app::Session& session_;
    DocumentHost& host_;
    ui::UserInterface& ui_;
    QString pathName_;
    RecentFileList recentFiles_;
    OpenFileChooser chooseOpenFile_;
    // The opened file's report text as the file holds it, with the view that shows it and the
    // text its box showed: a save while the box still shows that text writes these bytes, so a
    // text that is not valid CP949 (read with U+FFFD in it) is not turned into '?'.
    const CRelayView* openedReportView_ = nullptr;
    QString openedReportText_;
    std::vector<std::uint8_t> openedReportBytes_;
    // The saved file's settings and report text as the view they were read or written from
    // shows them; a revert puts them back on that view only.
    const CRelayView* savedView_ = nullptr;
    pages::SettingsRecord savedRecord_;
    QString savedReportText_;
};

}  // namespace mzr::gui
