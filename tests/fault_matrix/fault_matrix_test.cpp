// The fault matrix: every fault of the virtual relay against what the user sees from a
// download, an upload, one status poll, the production mode and one click on "PC -> Relay" in
// the window program. Each row is one test, so
// that the rows run side by side; each writes its row of the Markdown table into the build
// tree, where scripts/fault-matrix.sh puts them together for docs/virtual-relay.md and checks
// that the page's table is still the one they make.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "fault_rows.h"
#include "matrix_cells.h"

namespace mzr::test {
namespace {

const std::filesystem::path kRowsFolder = MZR_FAULT_MATRIX_ROWS_DIR;
const std::string kSettingsFile = MZR_TEST_DATA_DIR "/mzr-a01.mzr";

struct Column {
    std::string_view heading;
    // `output` is a file the command may write.
    std::function<CellOutcome(const sim::FaultPlan&, const std::string& output)> run;
    std::function<std::string(const CellOutcome&)> text;
};

const Column kColumns[] = {
    {"`mzr download FILE --yes`",
     [](const sim::FaultPlan& plan, const std::string&) {
         return RunCliCell(plan, {"download", kSettingsFile, "--yes"});
     },
     CliCellText},
    {"`mzr upload MZR-A01 -o FILE`",
     [](const sim::FaultPlan& plan, const std::string& output) {
         CellOutcome outcome = RunCliCell(plan, {"upload", "MZR-A01", "-o", output}, kSettingsFile);
         // The file's temporary name differs from run to run.
         for (std::string& message : outcome.messages) {
             if (const auto at = message.find(output); at != std::string::npos) {
                 message.replace(at, output.size(), "FILE");
             }
         }
         return outcome;
     },
     CliCellText},
    {"`mzr status MZR-A01`",
     [](const sim::FaultPlan& plan, const std::string&) {
         return RunCliCell(plan, {"status", "MZR-A01"});
     },
     CliCellText},
    {"`setmzr file.mzr` with Auto on",
     [](const sim::FaultPlan& plan, const std::string&) {
         return RunProductionCell(plan, kSettingsFile);
     },
     ProductionCellText},
    {"`setmzr`, one click on PC -> Relay",
     [](const sim::FaultPlan& plan, const std::string&) {
         return RunClickCell(plan, kSettingsFile);
     },
     ClickCellText},
};
constexpr std::size_t kProductionColumn = 3;

std::string RowLabel(const FaultRow& row) {
    std::string label = "`" + std::string(row.fault) + "`";
    if (row.faultCount) {
        label += ", `--fault-count " + std::to_string(*row.faultCount) + "`";
    }
    return label;
}

// "exception:6" with a count of 1: "exception_6_count_1".
std::string RowName(const FaultRow& row) {
    std::string name(row.fault);
    for (char& c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return row.faultCount ? name + "_count_" + std::to_string(*row.faultCount) : name;
}

std::string TableRow(const std::vector<std::string>& cells) {
    std::string line = "|";
    for (const std::string& cell : cells) {
        line += " " + cell + " |";
    }
    return line + "\n";
}

// Written whole under another name first, so that a reader never sees half a row.
void WriteRowFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(kRowsFolder);
    const std::filesystem::path file = kRowsFolder / (name + ".md");
    const std::filesystem::path partial = kRowsFolder / (name + ".md.partial");
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream << text;
        ASSERT_TRUE(stream.good()) << partial;
    }
    std::filesystem::rename(partial, file);
}

TEST(FaultMatrix, Header) {
    std::vector<std::string> headings = {"`--fault`"};
    std::vector<std::string> rule = {"---"};
    for (const Column& column : kColumns) {
        headings.emplace_back(column.heading);
        rule.emplace_back("---");
    }
    WriteRowFile("header", TableRow(headings) + TableRow(rule));
}

}  // namespace

// Found by the test framework next to FaultRow, for a failing row's name.
void PrintTo(const FaultRow& row, std::ostream* stream) {
    *stream << RowLabel(row);
}

namespace {

class FaultMatrixRow : public testing::TestWithParam<FaultRow> {};

TEST_P(FaultMatrixRow, Written) {
    const FaultRow& row = GetParam();
    // A row that fails leaves no file behind, so the table cannot be made from an old one.
    std::filesystem::remove(kRowsFolder / (RowName(row) + ".md"));
    std::string error;
    std::optional<sim::FaultPlan> plan = sim::ParseFaultPlan(row.fault, error);
    ASSERT_TRUE(plan) << error;
    if (row.faultCount) {
        plan->ForFirst(*row.faultCount);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    std::vector<CellOutcome> outcomes;
    std::vector<std::string> cells = {RowLabel(row)};
    for (const Column& column : kColumns) {
        const std::string output = folder.filePath(QStringLiteral("upload.mzr")).toStdString();
        outcomes.push_back(column.run(*plan, output));
        cells.push_back(column.text(outcomes.back()));
    }
    // Exit code 18 tells the production line that the relay took the settings: it must hold
    // the file's registers then, as a clean download leaves them.
    if (outcomes[kProductionColumn].exitCode == 18) {
        const CellOutcome clean =
            RunCliCell(sim::FaultPlan::None(), {"download", kSettingsFile, "--yes"});
        ASSERT_EQ(clean.exitCode, 0) << CliCellText(clean);
        EXPECT_EQ(outcomes[kProductionColumn].relayBlock, clean.relayBlock);
    }
    WriteRowFile(RowName(row), TableRow(cells));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrixRow, testing::ValuesIn(kFaultRows),
                         [](const testing::TestParamInfo<FaultRow>& row) {
                             return RowName(row.param);
                         });

}  // namespace
}  // namespace mzr::test
