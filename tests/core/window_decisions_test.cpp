// What the main window shows and starts, decided apart from its widgets: the port pane, the
// virtual relay that follows the model, the model pane with MZR-TH's variant, the title of a
// view switch through the session, and when a transfer may start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/port_pane.h"
#include "app/session.h"
#include "app/shell_texts.h"
#include "app/transfer_rules.h"
#include "app/view_switch.h"

namespace mzr::app {
namespace {

TEST(PortPane, FollowsConnectAndDisconnectAndAPortThatClosesUnderneath) {
    using E = PortEvent;
    struct Step {
        E event;
        bool rewritten;
        std::string text;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"connect, disconnect",
         {{E::kConnected, true, "Port open"}, {E::kClosed, true, "Port close"}}},
        {"a failed connect leaves the start's lower-case text",
         {{E::kConnectFailed, false, "port close"}}},
        {"a failed connect after a disconnect leaves that",
         {{E::kConnected, true, "Port open"},
          {E::kClosed, true, "Port close"},
          {E::kConnectFailed, false, "Port close"}}},
        {"a close seen at an update only rewrites an open pane",
         {{E::kSeenClosed, false, "port close"},
          {E::kConnected, true, "Port open"},
          {E::kSeenClosed, true, "Port close"},
          {E::kSeenClosed, false, "Port close"}}},
        {"a disconnect with the port closed still writes its text",
         {{E::kClosed, true, "Port close"}, {E::kClosed, true, "Port close"}}},
    };
    for (const auto& c : cases) {
        PortPane pane;
        EXPECT_STREQ(pane.text(), kPortCloseAtStartText);
        for (const Step& step : c.steps) {
            EXPECT_EQ(pane.On(step.event), step.rewritten) << c.name;
            EXPECT_EQ(pane.text(), step.text) << c.name;
        }
    }
}

TEST(VirtualRelay, FollowsTheModelOnlyWhenItRunsAsAnother) {
    const struct {
        int played;
        int view;
        bool follows;
    } cases[] = {
        {0, 1, false},                                   // none runs
        {10, 10, false},                                 // it plays this model already
        {10, 13, true},  {17, 1, true}, {10, 0, false},  // no model's view: nothing to play
        {10, 18, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualRelayFollowsModel(c.played, c.view), c.follows)
            << c.played << " -> " << c.view;
    }
}

TEST(ModelPane, MzrThShowsTheVariantACheckFindsTheOthersKeepTheirNames) {
    ModelPane pane;
    EXPECT_EQ(pane.text(), "");
    EXPECT_FALSE(pane.OnDeviceIdentified("MZR-TH05")) << "no view yet";
    EXPECT_EQ(pane.text(), "");

    pane.OnViewSwitched(17);
    EXPECT_EQ(pane.text(), "MZR-TH00");
    EXPECT_TRUE(pane.OnDeviceIdentified("MZR-TH05"));
    EXPECT_EQ(pane.text(), "MZR-TH05");
    EXPECT_TRUE(pane.OnDeviceMatched("MZR-TH09"));
    EXPECT_EQ(pane.text(), "MZR-TH09");

    pane.OnViewSwitched(0);
    EXPECT_EQ(pane.text(), "MZR-TH09") << "outside 1..17 nothing changes";
    pane.OnViewSwitched(18);
    EXPECT_EQ(pane.text(), "MZR-TH09");

    pane.OnViewSwitched(1);
    EXPECT_EQ(pane.text(), "MZR-A01");
    EXPECT_FALSE(pane.OnDeviceIdentified("MZR-A01"));
    EXPECT_FALSE(pane.OnDeviceMatched("MZR-TH05"));
    EXPECT_EQ(pane.text(), "MZR-A01");

    pane.OnViewSwitched(17);
    EXPECT_EQ(pane.text(), "MZR-TH00") << "a fresh view of MZR-TH knows no variant yet";
}

TEST(TransferRules, WhatEachCommandNeedsBeforeItStarts) {
    using T = TransferCommand;
    using P = RelayPage;
    const TransferState closed{false, true, true, P::kSetting};
    const TransferState setting{true, true, true, P::kSetting};
    const TransferState status{true, true, true, P::kStatus};
    const TransferState report{true, true, true, P::kReport};
    const TransferState initialView{true, false, false, P::kNone};
    const TransferState noSettingPage{true, true, false, P::kStatus};
    const struct {
        T command;
        TransferState state;
        bool mayStart;
    } cases[] = {
        // Download and upload need the port; the session knows whether a Setting page is there.
        {T::kDownload, setting, true},
        {T::kDownload, closed, false},
        {T::kDownload, initialView, true},
        {T::kUpload, status, true},
        {T::kUpload, closed, false},
        // Compare with relay: the port and a Setting page, on whichever page is active.
        {T::kCompareWithRelay, report, true},
        {T::kCompareWithRelay, closed, false},
        {T::kCompareWithRelay, initialView, false},
        {T::kCompareWithRelay, noSettingPage, false},
        // Read fault: the port and the Status page active.
        {T::kReadFault, status, true},
        {T::kReadFault, setting, false},
        {T::kReadFault, {false, true, true, P::kStatus}, false},
        {T::kReadFault, initialView, false},
        // Compare with file needs no port.
        {T::kCompareWithFile, closed, true},
        {T::kCompareWithFile, initialView, false},
        {T::kCompareWithFile, noSettingPage, false},
        // Report save: the Report page active, with or without the port.
        {T::kReportSave, report, true},
        {T::kReportSave, {false, true, true, P::kReport}, true},
        {T::kReportSave, setting, false},
        {T::kReportSave, {true, false, false, P::kReport}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MayStart(c.command, c.state), c.mayStart)
            << static_cast<int>(c.command) << " port " << c.state.portOpen << " view "
            << c.state.hasRelayView << " page " << static_cast<int>(c.state.activePage);
    }
}

// A window as the session sees it: the dialog's answer, and what it hears, with the title it
// finds when it makes the view.
class Window : public SessionObserver, public RelaySelector {
  public:
    explicit Window(Session& session) : session_(session) {
        session_.AddObserver(*this);
        session_.RegisterRelaySelector(*this);
    }
    ~Window() override {
        session_.UnregisterRelaySelector(*this);
        session_.RemoveObserver(*this);
    }
    std::optional<int> ChooseRelay() override {
        heard.push_back("dialog");
        return answer;
    }
    void OnRelayTypeChanged(int type) override {
        heard.push_back("view " + std::to_string(type) + " under " + session_.document().title());
    }
    void OnDocumentTitleChanged(const std::string& title) override {
        heard.push_back("title " + title);
    }

    std::optional<int> answer;
    std::vector<std::string> heard;

  private:
    Session& session_;
};

TEST(ViewSwitch, ASelectionGoesToTheDialogAndBackToTheWindowOnce) {
    const struct {
        const char* name;
        std::optional<int> answer;
        bool chosen;
        std::vector<std::string> heard;
        std::string title;
    } cases[] = {
        {"a model: its view, then its name as the title",
         13,
         true,
         {"dialog", "view 13 under Untitled", "title MZR-ACD01"},
         "MZR-ACD01"},
        {"MZR-TH keeps the title", 17, true, {"dialog", "view 17 under Untitled"}, "Untitled"},
        {"Cancel: nothing", std::nullopt, false, {"dialog"}, "Untitled"},
        // The store could not be read and nothing was clicked: OK takes 0, which makes no
        // view but is the relay type all the same.
        {"OK with nothing marked", 0, true, {"dialog", "view 0 under Untitled"}, "Untitled"},
    };
    for (const auto& c : cases) {
        Session session("Untitled");
        Window window(session);
        window.answer = c.answer;
        EXPECT_EQ(session.SelectRelay(), c.chosen) << c.name;
        EXPECT_EQ(window.heard, c.heard) << c.name;
        EXPECT_EQ(session.document().title(), c.title) << c.name;
        EXPECT_EQ(session.relayType(), c.answer.value_or(0)) << c.name;
    }
}

TEST(ViewSwitch, AFileBeingReadKeepsItsTitleAndTheRuleStartsFromIt) {
    Session session("Untitled");
    Window window(session);
    // The document titles itself by the file, then the file's model is set while it loads.
    session.ChangeDocument([](DocumentState& state) {
        state.OnNewDocument([] { return true; });
        state.OnOpened("plant.mzr", false);
    });
    session.BeginLoading();
    session.SetRelayType(12);
    session.EndLoading();
    EXPECT_EQ(session.document().title(), "plant.mzr");
    EXPECT_EQ(window.heard,
              (std::vector<std::string>{"title plant.mzr", "view 12 under plant.mzr"}));

    // The next switch is no file's: the model titles it again.
    window.heard.clear();
    session.SetRelayType(12);
    EXPECT_EQ(session.document().title(), "MZR-JD01");
    EXPECT_EQ(window.heard,
              (std::vector<std::string>{"view 12 under plant.mzr", "title MZR-JD01"}));
}

}  // namespace
}  // namespace mzr::app
