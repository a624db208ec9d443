// The man page and the bash completion against the command table they are made from: every
// command, every option of each (its short name too) and every exit code, so that a command or
// an option added to the table cannot be missing from either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "command.h"
#include "run.h"

namespace mzr::cli {
namespace {

// The output of a shell command; empty when it could not run.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), read);
    }
    ::pclose(pipe);
    return output;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class HelpTextsTest : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("mzr-help-texts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(HelpTextsTest, TheManPageHasEveryCommandOptionAndExitCode) {
    const std::filesystem::path page = folder_ / "mzr.1";
    ASSERT_EQ(std::system((Quoted(MZR_CMAKE) + " -DMZR=" + Quoted(MZR_CLI_PATH) +
                           " -DVERSION=0 -DOUTPUT=" + Quoted(page.string()) + " -P " +
                           Quoted(MZR_MAN_PAGE_SCRIPT) + " >/dev/null")
                              .c_str()),
              0);
    std::ifstream file(page);
    std::stringstream text;
    text << file.rdbuf();
    const std::string man = text.str();

    for (const Command& command : Commands()) {
        const std::string heading = ".SS " + std::string(command.name) + "\n";
        const auto begin = man.find(heading);
        ASSERT_NE(begin, std::string::npos) << command.name;
        const std::string section = man.substr(begin, man.find(".SS ", begin + 1) - begin);
        for (const OptionHelp& option : command.help->options) {
            EXPECT_NE(section.find(std::string(option.name)), std::string::npos)
                << command.name << " " << option.name;
            if (!option.shortName.empty()) {
                EXPECT_NE(section.find(std::string(option.shortName) + ", "), std::string::npos)
                    << command.name << " " << option.shortName;
            }
        }
    }
    const auto exitStatus = man.find(".SH EXIT STATUS\n");
    ASSERT_NE(exitStatus, std::string::npos);
    std::set<int> codes;
    for (const ExitCodeHelp& exit : ExitCodeHelps()) {
        codes.insert(exit.code);
        EXPECT_NE(man.find(".TP\n.B " + std::to_string(int{exit.code}) + "\n" +
                               std::string(exit.meaning) + "\n",
                           exitStatus),
                  std::string::npos)
            << exit.code;
    }
    // The codes run from 0 to the last one without a gap: a code the table forgot would show.
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kExitNetwork) + 1);
    EXPECT_EQ(*codes.rbegin(), kExitNetwork);
}

// What the completion offers after "mzr COMMAND -", as bash would ask it.
std::set<std::string> OfferedOptions(const std::string& command) {
    const std::string folder = std::filesystem::path(MZR_CLI_PATH).parent_path().string();
    const std::string script = "PATH=" + Quoted(folder) + ":\"$PATH\"; source " +
                               Quoted(MZR_COMPLETION) + "; COMP_WORDS=(mzr " + command +
                               " -); COMP_CWORD=2; _mzr; printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::istringstream lines(Output("bash -c " + Quoted(script) + " 2>/dev/null"));
    std::set<std::string> offered;
    for (std::string line; std::getline(lines, line);) {
        offered.insert(line);
    }
    return offered;
}

TEST_F(HelpTextsTest, TheCompletionOffersEachCommandsOwnOptions) {
    for (const Command& command : Commands()) {
        const std::set<std::string> offered = OfferedOptions(command.name);
        std::set<std::string> own = {"--help"};
        for (const OptionHelp& option : command.help->options) {
            own.insert(std::string(option.name));
            if (!option.shortName.empty()) {
                own.insert(std::string(option.shortName));
            }
        }
        EXPECT_EQ(offered, own) << command.name;
    }
}

}  // namespace
}  // namespace mzr::cli
