// The project reader's own rules, which the file system plays no part in: where a settings
// name leads, which links are one line, and the tree's bays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/project_file.h"
#include "app/project_tree.h"

namespace mzr::app {
namespace {

std::string Relay(const std::string& name, const std::string& settings, const std::string& link,
                  int address, const std::string& bay = "") {
    return "[[relay]]\nname = \"" + name + "\"\n" + (bay.empty() ? "" : "bay = \"" + bay + "\"\n") +
           "model = \"MZR-A01\"\nsettings = \"" + settings + "\"\nlink = \"" + link +
           "\"\naddress = " + std::to_string(address) + "\n";
}

// An absolute name of this system's own form.
#ifdef _WIN32
constexpr const char* kElsewhere = "C:/elsewhere/f.mzr";
#else
constexpr const char* kElsewhere = "/elsewhere/f.mzr";
#endif

// A name is judged by its route and not only by where it ends: "../site/f.mzr" would lead back
// into /site but is refused for stepping above it, while "a/../f.mzr" never leaves. "." and the
// empty name lead to no file.
TEST(ProjectFileTest, ASettingsNameStaysUnderTheProjectsFolderUnlessItIsAbsolute) {
    struct Case {
        std::string name;
        std::string path;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"f.mzr", "/site/f.mzr"},
        {"./bay 1/f.mzr", "/site/bay 1/f.mzr"},
        {"a/../f.mzr", "/site/f.mzr"},
        {kElsewhere, kElsewhere},
        {"a/../../f.mzr", ""},
        {"../site/f.mzr", ""},
        {".", ""},
        {"", ""},
    };
    for (const Case& test : cases) {
        const auto read = ReadProject(Relay("F1", test.name, "COM1", 1), "/site");
        // Null when the reader returned errors instead of a project.
        const auto* project = std::get_if<Project>(&read);
        if (test.path.empty()) {
            ASSERT_EQ(project, nullptr) << test.name;
            const auto& errors = std::get<std::vector<ProjectError>>(read);
            ASSERT_EQ(errors.size(), 1U) << test.name;
            EXPECT_EQ(errors[0].line, 4U) << test.name;
        } else {
            ASSERT_NE(project, nullptr) << test.name;
            // As paths: Windows writes the separators it adds as '\\'.
            EXPECT_TRUE(std::filesystem::path(project->relays[0].settingsPath) ==
                        std::filesystem::path(test.path))
                << project->relays[0].settingsPath << " for " << test.name;
            // The name is kept as it was written, beside the resolved path.
            EXPECT_EQ(project->relays[0].settingsName, test.name);
        }
    }
}

// Slave addresses need to differ only among relays on the same line. Three relays may share
// address 1, and even the settings file, when their links differ.
TEST(ProjectFileTest, OneAddressTwiceOnOneLineIsRefusedButOnTwoLinesIsNot) {
    const auto apart =
        ReadProject(Relay("F1", "f.mzr", "/dev/ttyS0", 1) + Relay("F2", "f.mzr", "/dev/ttyS1", 1) +
                        Relay("F3", "f.mzr", "COM2", 1),
                    "/site");
    EXPECT_TRUE(std::holds_alternative<Project>(apart));
    // "/dev/./ttyS0" is another spelling of "/dev/ttyS0", so both relays count as being on one
    // line.
    const auto together = ReadProject(
        Relay("F1", "f.mzr", "/dev/ttyS0", 1) + Relay("F2", "f.mzr", "/dev/./ttyS0", 1), "/site");
    const auto* errors = std::get_if<std::vector<ProjectError>>(&together);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(errors->size(), 1U);
    EXPECT_EQ((*errors)[0].line, 7U);
    // A line key of the caller's: here every link is one line.
    const auto keyed =
        ReadProject(Relay("F1", "f.mzr", "/dev/ttyS0", 1) + Relay("F2", "f.mzr", "/dev/ttyS1", 1),
                    "/site", [](const std::string&) { return std::string("bus"); });
    // The same two links were accepted above; the key "bus" for both now makes address 1 a
    // duplicate.
    EXPECT_TRUE(std::holds_alternative<std::vector<ProjectError>>(keyed));
}

// Bays list relays by their index in the project: F1 is 0, T1 is 1, F2 is 2 and F3 is 3. F3 joins
// the first bay although two relays stand between, and T1 gets an entry with an empty name at its
// own place in the order.
TEST(ProjectFileTest, BaysInTheOrderOfTheirFirstRelayAndRelaysWithoutABayApart) {
    const auto read = ReadProject(
        "substation = \"North\"\n" + Relay("F1", "f.mzr", "COM1", 1, "Feeder 1") +
            Relay("T1", "f.mzr", "COM1", 2) + Relay("F2", "f.mzr", "COM1", 3, "Feeder 2") +
            Relay("F3", "f.mzr", "COM1", 4, "Feeder 1"),
        "/site");
    const auto& project = std::get<Project>(read);
    EXPECT_EQ(project.substation, "North");
    const std::vector<ProjectBay> bays = BaysOf(project);
    ASSERT_EQ(bays.size(), 3U);
    EXPECT_EQ(bays[0].name, "Feeder 1");
    EXPECT_EQ(bays[0].relays, (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(bays[1].name, "");
    EXPECT_EQ(bays[1].relays, (std::vector<std::size_t>{1}));
    EXPECT_EQ(bays[2].relays, (std::vector<std::size_t>{2}));
    // The prefix is matched without regard to case; a name that is not a numbered port is kept as
    // a device path.
    EXPECT_EQ(LinkChoice("com4").kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(LinkChoice("com4").portNumber, 4);
    EXPECT_EQ(LinkChoice("/dev/ttyUSB0").devicePath, "/dev/ttyUSB0");
}

}  // namespace
}  // namespace mzr::app
