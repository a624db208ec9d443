// The user's settings file is where QSettings keeps it for the window program, whatever the
// environment says: asked of a QSettings in a program of its own, since QSettings settles the
// folders once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "settings_peer.h"
#include "store/ini_settings_store.h"

namespace mzr::platform {
namespace {

// Sets (or, given nothing, unsets) an environment variable for the life of the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

struct Environment {
    const char* label;
    std::optional<std::string> configHome;
    std::optional<std::string> home;
};

TEST(UserSettingsPathTest, IsTheFileQSettingsUsesForTheWindowProgram) {
    const Environment environments[] = {
        {"a configuration folder", "/tmp/cfg", "/home/u"},
        {"one with a trailing slash and dots", "/tmp//cfg/./x/../", "/home/u"},
        {"a relative one, from the working folder", "rel/cfg", "/home/u"},
        {"none: the home folder's", std::nullopt, "/home/u"},
        {"an empty one: the home folder's", "", "/home/u/"},
        {"a relative home folder", std::nullopt, "home/u"},
        {"Hangul in the folder", "/tmp/\xec\x84\xa4\xec\xa0\x95", std::nullopt},
    };
    for (const Environment& e : environments) {
        SCOPED_TRACE(e.label);
        const ScopedVariable configHome("XDG_CONFIG_HOME", e.configHome);
        const ScopedVariable home("HOME", e.home);
        const test::PeerRun qt = test::RunSettingsPeer({"path"});
        ASSERT_EQ(qt.exitCode, 0);
        EXPECT_EQ(IniSettingsStore::UserSettingsPath(), qt.output);
    }
}

TEST(UserSettingsPathTest, IsEmptyWhenNoVariableNamesAFolder) {
    // QSettings would fall back to "/.config" at the root; there is no user's file there.
    const ScopedVariable configHome("XDG_CONFIG_HOME", std::nullopt);
    const ScopedVariable home("HOME", "");
    EXPECT_EQ(IniSettingsStore::UserSettingsPath(), "");
}

}  // namespace
}  // namespace mzr::platform
