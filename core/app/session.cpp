/*
 * Holds the state of the open document and the relay type, tells observers when they change, and
 * passes commands on to whichever handlers are registered. Changes to the document run through
 * ChangeDocument, which compares the result with what observers were last told and reports only
 * differences. Observers and handlers are held by plain pointer, so each must be removed before it
 * is destroyed.
 */
#include "app/session.h"

#include <algorithm>
#include <utility>

#include "app/view_switch.h"

namespace mzr::app {

// Members are initialised in their declared order, so document_ must be declared before
// toldTitle_; otherwise it would copy a string already moved from.
Session::Session(std::string untitledTitle)
    : document_(untitledTitle), toldTitle_(std::move(untitledTitle)) {}

template <typename Notice>
void Session::Notify(const Notice& notice) {
    // A copy: an observer may come or go while the others are told.
    const std::vector<SessionObserver*> observers = observers_;
    for (SessionObserver* observer : observers) {
        // An observer removed during the round may already be destroyed, so it is looked up again
        // before the call. One added during the round is first told at the next notice.
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
            notice(*observer);
        }
    }
}

void Session::AddObserver(SessionObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end()) {
        observers_.push_back(&observer);
    }
}

void Session::RemoveObserver(SessionObserver& observer) {
    std::erase(observers_, &observer);
}

// The type is set first, so observers that ask during the notice see the new one. The notice runs
// inside the change, so whatever observers do to the document in response is covered by the
// comparison that follows. It is sent even when the type is the same as before.
void Session::SetRelayType(int type) {
    relayType_ = type;
    ChangeDocument([this, type](DocumentState& state) {
        Notify([type](SessionObserver& observer) { observer.OnRelayTypeChanged(type); });
        RetitleForView(state, type, documentLoading_);
    });
}

void Session::NotifySettingChanged() {
    Notify([](SessionObserver& observer) { observer.OnSettingChanged(); });
}

void Session::ChangeDocument(const std::function<void(DocumentState&)>& change) {
    change(document_);
    // Told after the whole change, against what was told last: a change may run another one
    // inside it (New selects a relay, which titles the document), and whatever the inner one
    // told, the observers end with the state as it is.
    if (document_.title() != toldTitle_) {
        // Recorded before the notice, so that an observer which changes the document again is
        // compared with the new title and does not cause it to be told twice.
        toldTitle_ = document_.title();
        // The title is captured by copy because such a nested change may overwrite toldTitle_
        // while this round is still running.
        Notify([title = toldTitle_](SessionObserver& observer) {
            observer.OnDocumentTitleChanged(title);
        });
    }
    if (document_.IsModified() != toldModified_) {
        toldModified_ = document_.IsModified();
        Notify([modified = toldModified_](SessionObserver& observer) {
            observer.OnDocumentModifiedChanged(modified);
        });
    }
}

void Session::SetDocumentTitle(std::string title) {
    ChangeDocument([&title](DocumentState& state) { state.SetTitle(std::move(title)); });
}

void Session::SetModified(bool modified) {
    ChangeDocument([modified](DocumentState& state) { state.SetModified(modified); });
}

void Session::ShowRecentFiles(const std::vector<std::string>& paths) {
    Notify([&paths](SessionObserver& observer) { observer.OnRecentFilesChanged(paths); });
}

// Must be matched by EndLoading: until then SetRelayType passes the loading state on to
// RetitleForView.
void Session::BeginLoading() {
    documentLoading_ = true;
    Notify([](SessionObserver& observer) { observer.OnLoadingBegun(); });
}

void Session::SetReportHeader(pages::ReportHeader header, std::string problem) {
    reportHeader_ = std::move(header);
    reportHeaderProblem_ = std::move(problem);
}

void Session::EndLoading() {
    documentLoading_ = false;
    Notify([](SessionObserver& observer) { observer.OnLoadingEnded(); });
}

void Session::UnregisterSettingTransfer(const SettingTransfer& transfer) {
    // Clears only its own registration, so a late call from a replaced transfer does not drop its
    // successor.
    if (settingTransfer_ == &transfer) {
        settingTransfer_ = nullptr;
    }
}

// True means the request was handed to a transfer, not that the transfer succeeded.
bool Session::StartDownload() {
    if (settingTransfer_ == nullptr) {
        return false;
    }
    settingTransfer_->StartDownload();
    return true;
}

bool Session::StartUpload() {
    if (settingTransfer_ == nullptr) {
        return false;
    }
    settingTransfer_->StartUpload();
    return true;
}

void Session::UnregisterRelaySelector(const RelaySelector& selector) {
    if (relaySelector_ == &selector) {
        relaySelector_ = nullptr;
    }
}

bool Session::SelectRelay() {
    // No selector and a selector that returns no choice end alike: false, with the relay type
    // untouched.
    const std::optional<int> chosen =
        relaySelector_ != nullptr ? relaySelector_->ChooseRelay() : std::nullopt;
    if (!chosen) {
        return false;
    }
    SetRelayType(*chosen);
    return true;
}

void Session::UnregisterDocument(const DocumentCommands& commands) {
    if (documentCommands_ == &commands) {
        documentCommands_ = nullptr;
    }
}

}  // namespace mzr::app
