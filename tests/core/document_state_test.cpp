/*
 * Drives DocumentState through New, Open and view changes, and checks which title the window ends
 * up with. The object keeps a current and a saved title: SetTitle changes only the current one, a
 * successful New saves it, and a cancelled New puts the saved one back. The model selection is
 * passed in as a callback returning true for a choice and false for cancel, so no dialog is
 * needed.
 */
#include "app/document_state.h"

#include <gtest/gtest.h>

namespace mzr::app {
namespace {

using models::TitleRule;

// The callback counts its calls; the comma expression then returns true, a selection that
// succeeded.
TEST(DocumentState, FirstNewAsksNothingLaterOnesAskForAModel) {
    DocumentState document("Untitled");
    int asked = 0;
    EXPECT_TRUE(document.OnNewDocument([&] { return ++asked, true; }));
    EXPECT_EQ(asked, 0) << "start-up's New leaves the initial view";

    document.SetTitle("MZR-A01");
    EXPECT_TRUE(document.OnNewDocument([&] { return ++asked, true; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(document.savedTitle(), "MZR-A01");
}

TEST(DocumentState, CancelledSelectionRestoresTheSavedTitle) {
    DocumentState document("Untitled");
    // Uses up the first New, which never asks; only a later one can be cancelled.
    document.OnNewDocument([] { return true; });
    document.OnOpened("plant.mzr", true);
    document.SetTitle("MZR-A01");  // switching the view titles it by the model
    EXPECT_FALSE(document.OnNewDocument([] { return false; }));
    EXPECT_EQ(document.title(), "plant.mzr") << "the file's title from the command line";

    DocumentState plain("Untitled");
    plain.OnNewDocument([] { return true; });
    plain.SetTitle("MZR-B01");
    EXPECT_FALSE(plain.OnNewDocument([] { return false; }));
    EXPECT_EQ(plain.title(), "Untitled") << "no selection succeeded yet";
}

// A freshly opened file's title wins under each of the three rules; the rules differ only when
// nothing was opened.
TEST(DocumentState, TitleRulesOfTheRelayView) {
    const struct {
        TitleRule rule;
        bool opened;
        const char* title;
    } cases[] = {
        {TitleRule::kKeepTitle, false, "MZR-A01"},
        {TitleRule::kKeepTitle, true, "plant.mzr"},
        {TitleRule::kRestoreSavedTitle, false, "saved"},
        {TitleRule::kRestoreSavedTitle, true, "plant.mzr"},
        {TitleRule::kModelNameTitle, false, "MZR-CD01"},
        {TitleRule::kModelNameTitle, true, "plant.mzr"},
    };
    for (const auto& c : cases) {
        DocumentState document("Untitled");
        document.SetTitle("saved");
        document.ApplyTitleRule(TitleRule::kKeepTitle, "");  // saved title is now "saved"
        // Differs from both the saved title and the model name, so each rule leaves a result that
        // can be told apart.
        document.SetTitle("MZR-A01");
        if (c.opened) {
            document.OnOpened("plant.mzr", false);
        }
        document.ApplyTitleRule(c.rule, "MZR-CD01");
        EXPECT_EQ(document.title(), c.title) << static_cast<int>(c.rule) << " " << c.opened;
        // The mark is down once a rule has run, so an opened file overrides one rule only.
        EXPECT_FALSE(document.openedMark());
    }
}

TEST(DocumentState, ModifiedMarkAndItsQuestion) {
    DocumentState document("Untitled");
    document.SetTitle("plant.mzr");
    document.SetModified(true);
    EXPECT_EQ(document.SaveChangesQuestion(), "Save changes to plant.mzr?");
    document.OnOpened("other.mzr", false);
    EXPECT_FALSE(document.IsModified());
}

}  // namespace
}  // namespace mzr::app
