// The window program's settings store as its user meets it: a failed write is said once with
// the store's reason, not once per value; a file that cannot be read is said once at start;
// settings the user chose not to keep are no fault.
#include "app/settings_notice.h"

#include <gtest/gtest.h>

#include "app/language_choice.h"
#include "store/memory_store.h"
#include "store/registry_keys.h"
#include "ui/scripted_user_interface.h"

namespace mzr::app {
namespace {

// A store whose writes fail, or succeed, as the test says, with a reason as the file's store
// gives it.
class FailingStore final : public store::SettingsStore {
  public:
    std::optional<bool> OpenKey(const std::string& keyPath) override {
        return memory.OpenKey(keyPath);
    }
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override {
        return memory.ReadValue(keyPath, name, fallback);
    }
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override {
        return Result(memory.WriteValue(keyPath, name, value));
    }
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override {
        return memory.ReadText(keyPath, name);
    }
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override {
        return Result(memory.WriteText(keyPath, name, value));
    }
    std::string ReadProblem() const override { return readProblem; }
    std::string WriteProblem() const override { return writeProblem; }
    bool KeepsNothing() const override { return keepsNothing; }

    bool fail = false;
    bool keepsNothing = false;
    std::string reason = "cannot write /home/u/.config/SetMZRSeries.conf: No space left on device";
    std::string readProblem;
    std::string writeProblem;
    store::MemoryStore memory;

  private:
    bool Result(bool written) {
        writeProblem = fail ? reason : std::string();
        return written && !fail;
    }
};

TEST(NoticedSettingsStore, AFullDiskIsSaidOnceForTheWholeRunOfFailedWrites) {
    FailingStore below;
    ui::ScriptedUserInterface ui;
    NoticedSettingsStore store(below, ui);
    below.fail = true;
    // The port dialog's four values, then the language and the verify switch.
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kBaudrateValue, 19200));
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 5));
    EXPECT_FALSE(store.WriteText(store::kCommKey, store::kDeviceValue, ""));
    RememberLanguage(store, "en");
    EXPECT_FALSE(store.WriteValue(store::kVerifyKey, store::kVerifyAfterDownloadValue, 1));
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_EQ(ui.messages()[0].text, kSettingsNotSavedText);
    EXPECT_EQ(ui.messages()[0].caption, kSettingsCaption);
    EXPECT_EQ(ui.messages()[0].icon, ui::MessageIcon::kExclamation);
    EXPECT_EQ(ui.messages()[0].detail, below.reason);

    // Room again: the next write goes through, and a later failure is a new one to tell.
    below.fail = false;
    EXPECT_TRUE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
    EXPECT_EQ(store.ReadValue(store::kCommKey, store::kComPortValue, 1), 3);
    below.fail = true;
    below.reason = "cannot write ...: ...lock is held by process 4242 (setmzr) (waited 10000 ms)";
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 4));
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 5));
    ASSERT_EQ(ui.messages().size(), 2U);
    EXPECT_EQ(ui.messages()[1].detail, below.reason);
}

TEST(NoticedSettingsStore, SettingsTheUserKeepsNowhereAreNoFault) {
    FailingStore below;
    below.fail = true;
    below.keepsNothing = true;
    ui::ScriptedUserInterface ui;
    NoticedSettingsStore store(below, ui);
    EXPECT_FALSE(store.WriteValue(store::kAutoTestKey, store::kAutoValue, 0));
    store.NoticeReadProblem();
    EXPECT_TRUE(ui.messages().empty());
}

TEST(NoticedSettingsStore, AFileThatCannotBeReadIsSaidOnceAndItsFailedWritesAddNothing) {
    FailingStore below;
    below.readProblem =
        "cannot read /home/u/.config/SetMZRSeries.conf: it is a FIFO, not a "
        "regular file";
    ui::ScriptedUserInterface ui;
    NoticedSettingsStore store(below, ui);
    store.NoticeReadProblem();
    below.fail = true;
    EXPECT_FALSE(store.WriteText(store::kViewKey, store::kLanguageValue, "en"));
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_EQ(ui.messages()[0].text, kSettingsNotReadText);
    EXPECT_EQ(ui.messages()[0].detail, below.readProblem);

    below.readProblem.clear();
    ui.Clear();
    store.NoticeReadProblem();
    EXPECT_TRUE(ui.messages().empty()) << "nothing to say of a file that reads";
}

}  // namespace
}  // namespace mzr::app
