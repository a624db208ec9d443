#include "gui/app/set_mzr_series_doc.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "app/document_texts.h"
#include "app/relay_catalogue.h"
#include "doc/settings_file.h"
#include "files/atomic_file.h"
#include "files/file_name.h"
#include "files/report_header_file.h"
#include "files/settings_document_file_qt.h"
#include "gui/app/document_host.h"
#include "gui/app/file_dialog_start.h"
#include "gui/app/shell_log.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_page.h"
#include "gui/pages/setting_page.h"
#include "pages/input_exchange.h"
#include "pages/report_file.h"
#include "ui/application_title.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

QString Filter() {
    return QString::fromLatin1(app::kDocumentFilter);
}

// The report text box works in "\n"; the file keeps the "\r\n" line ends the report is built
// with, so a file read and saved again keeps its bytes.
QString TextForEditor(const std::string& fileText) {
    QString text = QString::fromStdString(fileText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

CSetMZRSeriesDoc::CSetMZRSeriesDoc(app::Session& session, DocumentHost& host, ui::UserInterface& ui)
    : session_(session), host_(host), ui_(ui), chooseOpenFile_([&host](const QString& filter) {
          return QFileDialog::getOpenFileName(host.dialogParent(), QString(), QString(), filter);
      }) {
    session_.RegisterDocument(*this);
    session_.AddObserver(*this);
    // Start-up's New: nothing is asked and the initial view stays.
    session_.ChangeDocument(
        [](app::DocumentState& state) { state.OnNewDocument([] { return true; }); });
    ShowRecentFiles();
}

CSetMZRSeriesDoc::~CSetMZRSeriesDoc() {
    session_.RemoveObserver(*this);
    session_.UnregisterDocument(*this);
}

void CSetMZRSeriesDoc::OnSettingChanged() {
    // Filling the pages from a file is no change; the open ends with the document unmodified.
    if (session_.documentLoading()) {
        return;
    }
    const auto bytesNow = BytesNow();
    session_.ChangeDocument([&](app::DocumentState& state) { state.OnContentChanged(bytesNow); });
}

void CSetMZRSeriesDoc::ShowRecentFiles() {
    std::vector<std::string> paths;
    for (const QString& path : recentFiles_.paths()) {
        paths.push_back(platform::FileNameToBytes(path));
    }
    session_.ShowRecentFiles(paths);
}

void CSetMZRSeriesDoc::SetPathName(const QString& path, bool fromCommandLine) {
    const QFileInfo file(path);
    pathName_ = file.absoluteFilePath();
    session_.ChangeDocument([&](app::DocumentState& state) {
        state.OnPathNameSet(file.fileName().toStdString(), fromCommandLine);
    });
    recentFiles_.Add(pathName_);
    ShowRecentFiles();
}

// ---- commands

void CSetMZRSeriesDoc::OnFileNew() {
    if (SaveModified()) {
        OnNewDocument();
    }
}

void CSetMZRSeriesDoc::OnFileOpen() {
    const QString path = chooseOpenFile_(Filter());
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CSetMZRSeriesDoc::OnFileSave() {
    DoFileSave();
}

void CSetMZRSeriesDoc::OnFileSaveAs() {
    DoSave(QString());
}

bool CSetMZRSeriesDoc::OpenFile(const std::string& path) {
    return OpenDocumentFile(platform::FileNameFromBytes(path));
}

std::string CSetMZRSeriesDoc::PathName() const {
    return pathName_.isEmpty() ? std::string() : platform::FileNameToBytes(pathName_);
}

std::string CSetMZRSeriesDoc::UnchangedFileSha256() const {
    // Judged afresh: a model whose changes are not told (its document is never marked
    // modified) must not have its file's hash stand for settings the user has edited.
    return state().HoldsSavedFile(BytesNow()) ? state().savedFileSha256() : std::string();
}

void CSetMZRSeriesDoc::KeepSavedSettings(const pages::SettingsRecord& record) {
    savedView_ = host_.relayView();
    savedRecord_ = record;
    savedReportText_ = savedView_ != nullptr ? savedView_->reportPage()->text() : QString();
}

bool CSetMZRSeriesDoc::CanRevertToSaved() const {
    return state().HasSavedFile() && savedView_ != nullptr && savedView_ == host_.relayView();
}

void CSetMZRSeriesDoc::RevertToSaved() {
    if (!CanRevertToSaved() || state().HoldsSavedFile(BytesNow())) {
        return;
    }
    CRelayView* view = host_.relayView();
    QPlainTextEdit* report = view->reportPage()->editor();
    const QString shown = view->reportPage()->text();
    std::function<void(bool)> alongside;
    if (shown != savedReportText_) {
        alongside = [report, shown, saved = savedReportText_](bool undo) {
            report->setPlainText(undo ? shown : saved);
        };
    }
    view->settingPage()->RevertToSaved(savedRecord_, std::move(alongside));
}

bool CSetMZRSeriesDoc::OpenDocumentFile(const QString& path) {
    if (!SaveModified()) {
        return false;
    }
    if (!OnOpenDocument(path, false)) {
        recentFiles_.Remove(QFileInfo(path).absoluteFilePath());
        ShowRecentFiles();
        return false;
    }
    return true;
}

// ---- new and open

bool CSetMZRSeriesDoc::OnNewDocument() {
    bool chosen = false;
    // The selection switches the view and titles the document through the session, on the
    // very state whose New is running.
    session_.ChangeDocument([&](app::DocumentState& state) {
        chosen = state.OnNewDocument([this] { return session_.SelectRelay(); });
    });
    // As the framework's new document, also when the selection is cancelled: no path, not
    // modified.
    pathName_.clear();
    // No file, so nothing to revert to, also when the selection is cancelled.
    savedView_ = nullptr;
    if (chosen) {
        openedReportView_ = nullptr;
        // A new document has no file, so no header beside one.
        session_.SetReportHeader({});
    }
    return chosen;
}

bool CSetMZRSeriesDoc::OnNewDocumentOfType(int type) {
    if (!app::FindRelayModel(type)) {
        return false;
    }
    bool chosen = false;
    // As a selection of that model would: the session switches the view and titles it.
    session_.ChangeDocument([&](app::DocumentState& state) {
        chosen = state.OnNewDocument([&] {
            session_.SetRelayType(type);
            return session_.relayType() == type;
        });
    });
    pathName_.clear();
    if (chosen) {
        openedReportView_ = nullptr;
        // A new document has no file, so no header beside one.
        session_.SetReportHeader({});
    }
    return chosen;
}

void CSetMZRSeriesDoc::ForgetRecentFile(const QString& path) {
    recentFiles_.Remove(path);
    ShowRecentFiles();
}

bool CSetMZRSeriesDoc::OnOpenDocument(const QString& path, bool fromCommandLine) {
    QString error;
    std::vector<std::uint8_t> fileBytes;
    const auto document = platform::LoadSettingsDocument(path, error, &fileBytes);
    if (!document) {
        ui_.ShowMessage(ui::Message{app::kOpenFailedText, ui::kApplicationTitle,
                                    ui::MessageIcon::kExclamation, error.toStdString()});
        return false;
    }
    session_.ChangeDocument([&](app::DocumentState& state) {
        state.OnOpened(QFileInfo(path).fileName().toStdString(), fromCommandLine);
    });
    LoadReportHeader(path);
    openedReportView_ = nullptr;
    if (document->model != nullptr) {
        // The controls' change notices while the pages are filled are the load's own; lists
        // stay quiet meanwhile and the mark is cleared below. The window makes the file's
        // model's view when the session tells it of the relay type.
        session_.BeginLoading();
        session_.SetRelayType(document->type);
        if (CRelayView* view = host_.relayView()) {
            view->settingPage()->pageModel().LoadRecord(document->record);
            view->reportPage()->editor()->setPlainText(TextForEditor(document->reportTextUtf8));
            openedReportView_ = view;
            openedReportText_ = view->reportPage()->text();
            openedReportBytes_ = document->reportBytes;
            view->settingPage()->MarkSaved();
        }
        session_.EndLoading();
        KeepSavedSettings(document->record);
    } else {
        // The view (if any) is not the file's: nothing of it to revert to.
        savedView_ = nullptr;
    }
    // A type-0 file (saved before any model was chosen) changes neither the view nor its
    // settings; the document takes its path all the same.
    const auto documentBytes = document->model != nullptr
                                   ? doc::WriteSettingsFileWithReportBytes(
                                         *document->model, document->record, document->reportBytes)
                                   : doc::WriteSettingsFile(0, pages::SettingsRecord{}, {});
    session_.ChangeDocument(
        [&](app::DocumentState& state) { state.SetSavedFile(fileBytes, documentBytes); });
    SetPathName(path, fromCommandLine);
    qCInfo(lcShell) << "opened" << pathName_ << "of type" << document->type;
    return true;
}

// The header beside the file, for the Report page. One that does not read is said there, not
// in a message box: an open, the production mode's included, asks nothing more than it did.
void CSetMZRSeriesDoc::LoadReportHeader(const QString& path) {
    std::string error;
    const auto header = platform::LoadReportHeader(platform::FileNameToBytes(path), error);
    if (!header) {
        qCWarning(lcShell) << "report header:" << QString::fromStdString(error);
    }
    session_.SetReportHeader(header.value_or(pages::ReportHeader{}), header ? "" : error);
}

// ---- save

std::optional<std::vector<std::uint8_t>> CSetMZRSeriesDoc::BytesNow() const {
    CRelayView* view = host_.relayView();
    if (view == nullptr) {
        // No model chosen: the type number 0 alone. A model shown without its pages has no
        // settings to write.
        return session_.relayType() == 0
                   ? std::optional(doc::WriteSettingsFile(0, pages::SettingsRecord{}, {}))
                   : std::nullopt;
    }
    // As a save would read the page, but without its message: a field that does not read
    // cannot be the saved file's.
    const pages::SettingPageModel& setting = view->settingPage()->pageModel();
    pages::SettingsRecord record = setting.Record();
    if (view->activePage() == app::RelayPage::kSetting &&
        pages::ExchangeIn(setting.Model(), setting.Form(), record)) {
        return std::nullopt;
    }
    return FileBytes(*view, record);
}

std::vector<std::uint8_t> CSetMZRSeriesDoc::FileBytes(const CRelayView& view,
                                                      const pages::SettingsRecord& record) const {
    const QString shownReport = view.reportPage()->text();
    if (&view == openedReportView_ && shownReport == openedReportText_) {
        return doc::WriteSettingsFileWithReportBytes(view.model(), record, openedReportBytes_);
    }
    const std::string reportText = pages::WithCrlfLineEnds(shownReport.toStdString());
    return doc::WriteSettingsFile(view.model(), record, reportText);
}

bool CSetMZRSeriesDoc::StoreBytes(std::vector<std::uint8_t>& bytes) {
    CRelayView* view = host_.relayView();
    if (view == nullptr) {
        if (session_.relayType() != 0) {
            // A model shown without its pages has no settings to keep; a file of its type
            // number alone would not open again.
            const auto entry = app::FindRelayModel(session_.relayType());
            const std::string name = entry ? std::string(entry->modelName) : "this model";
            ui_.ShowMessage(ui::Message{platform::kSaveFailedText, ui::kApplicationTitle,
                                        ui::MessageIcon::kExclamation,
                                        "the settings of " + name + " cannot be saved yet"});
            return false;
        }
        // No model chosen: the type number 0 alone.
        bytes = doc::WriteSettingsFile(0, pages::SettingsRecord{}, {});
        return true;
    }
    pages::SettingPageModel& setting = view->settingPage()->pageModel();
    // The Setting page's controls are read when it is active; on another page the record is
    // as the page was left. A wrong value has shown its message and holds the focus.
    if (view->activePage() == app::RelayPage::kSetting && !setting.ReadControls()) {
        return false;
    }
    bytes = FileBytes(*view, setting.Record());
    return true;
}

bool CSetMZRSeriesDoc::OnSaveDocument(const QString& path) {
    std::vector<std::uint8_t> bytes;
    if (!StoreBytes(bytes)) {
        return false;
    }
    QString error;
    if (!platform::SaveFileAtomically(path, bytes, error)) {
        ui_.ShowMessage(ui::Message{platform::kSaveFailedText, ui::kApplicationTitle,
                                    ui::MessageIcon::kExclamation, error.toStdString()});
        return false;
    }
    // What was written is now the saved file, byte for byte.
    session_.ChangeDocument([&](app::DocumentState& state) { state.SetSavedFile(bytes, bytes); });
    if (CRelayView* view = host_.relayView()) {
        KeepSavedSettings(view->settingPage()->pageModel().Record());
        view->settingPage()->MarkSaved();
    } else {
        savedView_ = nullptr;
    }
    // The header goes beside the file it belongs to, the one of a Save As too. One that did
    // not read is left as the user wrote it, for the user to mend, rather than replaced by
    // the empty header it gave.
    std::string headerError;
    if (session_.reportHeaderProblem().empty() &&
        !platform::SaveReportHeader(platform::FileNameToBytes(path), session_.reportHeader(),
                                    headerError)) {
        ui_.ShowMessage(ui::Message{platform::kSaveFailedText, ui::kApplicationTitle,
                                    ui::MessageIcon::kExclamation, headerError});
    }
    return true;
}

bool CSetMZRSeriesDoc::DoFileSave() {
    return DoSave(pathName_);
}

bool CSetMZRSeriesDoc::DoSave(QString path) {
    if (path.isEmpty()) {
        path = host_.ChooseSaveFile(Filter(), QString::fromLatin1(app::kDocumentSuffix),
                                    SuggestedSavePath(session_));
        if (path.isEmpty()) {
            return false;
        }
    }
    if (!OnSaveDocument(path)) {
        return false;
    }
    SetPathName(path, false);
    return true;
}

bool CSetMZRSeriesDoc::SaveModified() {
    if (!state().IsModified()) {
        return true;
    }
    // Marked, but holding its file again (a value typed and typed back): nothing to save.
    if (state().HoldsSavedFile(BytesNow())) {
        session_.SetModified(false);
        return true;
    }
    switch (ui_.AskYesNoCancel(state().SaveChangesQuestion(), ui::kApplicationTitle)) {
        case ui::Answer::kYes:
            return DoFileSave();
        case ui::Answer::kNo:
            return true;
        case ui::Answer::kCancel:
            break;
    }
    return false;
}

}  // namespace mzr::gui
