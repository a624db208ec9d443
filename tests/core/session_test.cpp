/*
 * Drives one session through its public calls and checks what reaches the parties attached to it.
 * Observers turn each notice into a line of text, so a test compares a whole sequence, order
 * included. The other two fakes stand at the ends of requests: one lists the transfers it was
 * asked to start, the other hands back a prepared relay choice. Requests find their target by
 * registration, and state such as the loading flag is read straight from the session.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mzr::app {
namespace {

// Records every notice as a line, in order.
class RecordingObserver : public SessionObserver {
  public:
    void OnRelayTypeChanged(int type) override { Note("type " + std::to_string(type)); }
    void OnSettingChanged() override { Note("setting"); }
    void OnDocumentTitleChanged(const std::string& title) override { Note("title " + title); }
    void OnDocumentModifiedChanged(bool modified) override {
        Note(modified ? "modified" : "clean");
    }
    void OnLoadingBegun() override { Note("loading"); }
    void OnLoadingEnded() override { Note("loaded"); }

    void Note(std::string line) { notices.push_back(std::move(line)); }
    std::vector<std::string> notices;
};

class FakeTransfer : public SettingTransfer {
  public:
    void StartDownload() override { calls.push_back("download"); }
    void StartUpload() override { calls.push_back("upload"); }
    std::vector<std::string> calls;
};

// A window's selection dialog: the type its OK takes, none for Cancel.
class FakeSelector : public RelaySelector {
  public:
    std::optional<int> ChooseRelay() override { return answer; }
    std::optional<int> answer;
};

TEST(Session, EveryObserverHearsEachChangeOnce) {
    Session session("Untitled");
    RecordingObserver window;
    RecordingObserver document;
    session.AddObserver(window);
    session.AddObserver(document);
    // The window is added twice, yet the expected list holds each line once: a repeated add must
    // not double the notices.
    session.AddObserver(window);

    session.SetRelayType(3);
    session.SetRelayType(3);
    session.SetDocumentTitle("plant.mzr");
    session.SetDocumentTitle("plant.mzr");
    session.SetModified(true);
    session.NotifySettingChanged();
    session.BeginLoading();
    EXPECT_TRUE(session.documentLoading());
    session.EndLoading();

    // Eight calls give eight lines, but not one each: the first SetRelayType gives a type and a
    // title, the second only the type because the title already stands, and the repeated
    // SetDocumentTitle gives none.
    const std::vector<std::string> expected = {"type 3",          "title MZR-C01", "type 3",
                                               "title plant.mzr", "modified",      "setting",
                                               "loading",         "loaded"};
    EXPECT_EQ(window.notices, expected) << "the same type again still makes a fresh view";
    EXPECT_EQ(document.notices, expected);
    EXPECT_EQ(session.relayType(), 3);
    EXPECT_FALSE(session.documentLoading());

    // One removal has to silence the window although it was added twice; the document still hears
    // the next change.
    session.RemoveObserver(window);
    session.SetModified(false);
    EXPECT_EQ(window.notices.size(), expected.size());
    EXPECT_EQ(document.notices.back(), "clean");
}

TEST(Session, AChangeInsideAChangeEndsWithTheStateAsItIs) {
    // New runs the relay selection inside the document's own change; the selection titles the
    // document, and a cancelled New then restores the saved title.
    Session session("Untitled");
    FakeSelector selector;
    session.RegisterRelaySelector(selector);
    RecordingObserver window;
    session.AddObserver(window);
    session.ChangeDocument([](DocumentState& state) { state.OnNewDocument([] { return true; }); });

    selector.answer = 1;
    bool chosen = false;
    session.ChangeDocument([&](DocumentState& state) {
        // SelectRelay changes the session while ChangeDocument is still running, so the outer
        // change must not finish by writing back a title it read before the selection.
        chosen = state.OnNewDocument([&] { return session.SelectRelay(); });
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(session.document().title(), "MZR-A01");
    EXPECT_EQ(session.document().savedTitle(), "MZR-A01");

    session.SetDocumentTitle("plant.mzr");
    selector.answer.reset();
    session.ChangeDocument([&](DocumentState& state) {
        chosen = state.OnNewDocument([&] { return session.SelectRelay(); });
    });
    EXPECT_FALSE(chosen);
    // The cancelled selection adds no type line; only the title moves, from plant.mzr back to the
    // saved MZR-A01.
    EXPECT_EQ(window.notices, (std::vector<std::string>{"type 1", "title MZR-A01",
                                                        "title plant.mzr", "title MZR-A01"}));
}

TEST(Session, RequestsGoToWhoeverRegisteredAndNowhereAfterwards) {
    Session session("Untitled");
    EXPECT_FALSE(session.StartDownload()) << "no Setting page: nothing started";
    EXPECT_FALSE(session.StartUpload());
    EXPECT_FALSE(session.SelectRelay()) << "no window to ask";
    EXPECT_EQ(session.documentCommands(), nullptr);

    FakeTransfer oldPage;
    FakeTransfer newPage;
    session.RegisterSettingTransfer(oldPage);
    EXPECT_TRUE(session.StartDownload());
    // A second registration replaces the first without an unregister in between, so the upload
    // below reaches newPage alone.
    session.RegisterSettingTransfer(newPage);
    // The old page going after the new one registered leaves the new one in place.
    session.UnregisterSettingTransfer(oldPage);
    EXPECT_TRUE(session.StartUpload());
    EXPECT_EQ(oldPage.calls, std::vector<std::string>{"download"});
    EXPECT_EQ(newPage.calls, std::vector<std::string>{"upload"});
    session.UnregisterSettingTransfer(newPage);
    EXPECT_FALSE(session.StartDownload());
}

TEST(Session, PagesReadTheLoadingFlagAndReportFieldsByReference) {
    Session session("Untitled");
    // Bound before loading begins, so the check below passes only if the session returns a
    // reference to its own flag. A flag returned by value would leave this bound to a copy that
    // stays false.
    const bool& loading = session.documentLoading();
    pages::ReportFields& fields = session.reportFields();
    session.BeginLoading();
    EXPECT_TRUE(loading);
    fields.modelName = "MZR-TH05";
    EXPECT_EQ(session.reportFields().modelName, "MZR-TH05");
}

}  // namespace
}  // namespace mzr::app
