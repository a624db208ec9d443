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

// The mark follows the bytes: a change told while the document writes its file's bytes is
// none. The file's own bytes may differ from what the document writes for them (an older
// layout); the hash the record carries is that of the file on disk.
TEST(DocumentState, TheMarkComparesTheBytesWithTheSavedFile) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes file = {1, 0, 0, 0, 'a', 'b', 'c'};
    const Bytes document = {1, 0, 0, 0, 'a', 'b', 'c', 0, 0};
    DocumentState state("Untitled");
    state.OnNewDocument([] { return true; });
    state.OnContentChanged(document);
    EXPECT_TRUE(state.IsModified()) << "no file to equal";
    EXPECT_FALSE(state.HasSavedFile());

    state.SetSavedFile(file, document);
    EXPECT_FALSE(state.IsModified());
    // Worked out with sha256sum over the seven bytes of `file`.
    EXPECT_EQ(state.savedFileSha256(),
              "3bf37c3c6ed7cf7b3e2cf548695e9fa4201c82a1a579496a69d7f10b51fcddd2");
    state.OnContentChanged(document);
    EXPECT_FALSE(state.IsModified());
    EXPECT_TRUE(state.HoldsSavedFile(document));
    EXPECT_FALSE(state.HoldsSavedFile(file)) << "the file's bytes are not what it writes";

    state.OnContentChanged(Bytes{1, 0, 0, 0, 'a', 'b', 'd', 0, 0});
    EXPECT_TRUE(state.IsModified());
    state.OnContentChanged(std::nullopt);
    EXPECT_TRUE(state.IsModified()) << "a field that does not read";
    state.OnContentChanged(document);
    EXPECT_FALSE(state.IsModified());

    // New forgets the file, also when its selection is cancelled.
    state.OnNewDocument([] { return false; });
    EXPECT_FALSE(state.HasSavedFile());
    EXPECT_TRUE(state.savedFileSha256().empty());
    state.OnContentChanged(document);
    EXPECT_TRUE(state.IsModified());
}

}  // namespace
}  // namespace mzr::app
