#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/fault_plan.h"

namespace mzr::test {

// What the user sees at the end of one command against a relay with a fault: the messages
// as the command-line tool words them ("Fail: Communication failure!"), and how the run ended.
struct CellOutcome {
    std::vector<std::string> messages;
    // Lines the command printed on stdout (the status), none for the window program.
    std::size_t outputLines = 0;
    // The command's exit code, or for the window program 18 when it ended by itself.
    std::optional<int> exitCode;
    // The settings block the relay holds at the end.
    std::vector<std::uint16_t> relayBlock;
    // For the window program's click: the questions it asked, and the writes of the settings
    // block the relay received.
    std::size_t questions = 0;
    std::size_t writes = 0;
};

// `mzr ARGS --port DEV` in-process against a fresh virtual MZR-A01 with `plan`. A relay never
// written to holds zeros, which are outside the ranges of some settings; with `settingsFile`
// it is given that file's settings by a download first, without the fault, so that what the
// command shows is the fault's doing.
CellOutcome RunCliCell(const sim::FaultPlan& plan, std::vector<std::string> args,
                       const std::string& settingsFile = {});

// `setmzr plant.mzr` in the production mode ("Auto" on, the stored device a fresh virtual
// MZR-A01 with `plan`), run offscreen in-process until it ends, or has shown a message and
// the line has gone quiet.
CellOutcome RunProductionCell(const sim::FaultPlan& plan, const std::string& settingsFile);

// One click on "PC -> Relay" in the window program, run offscreen in-process with `settingsFile`
// open and the port connected to a fresh virtual MZR-A01 with `plan`, until the line has gone
// quiet. The user reads every box for 2 s, as a modal box keeps the program running meanwhile,
// and answers "yes" to every question.
CellOutcome RunClickCell(const sim::FaultPlan& plan, const std::string& settingsFile);

// The cell as the table shows it: "`Fail: Download failure!`, exit 2".
std::string CliCellText(const CellOutcome& outcome);
// "exit 18", or "`Fail: Communication failure!`, stays open".
std::string ProductionCellText(const CellOutcome& outcome);
// "1 question, `Success: Download Success!`, 1 write".
std::string ClickCellText(const CellOutcome& outcome);

}  // namespace mzr::test
