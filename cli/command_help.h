#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::cli {

// One option of a command, as its parser takes it and as its help describes it: the parser
// is made from the same rows, so no option is accepted without being described.
struct OptionHelp {
    std::string_view name;            // "--port"
    std::string_view value;           // "DEV"; empty for a switch
    std::string_view text;            // what it does, and what it is without it
    std::string_view shortName = {};  // "-o"
};

// A word of the command line that is not an option: MODEL, FILE, NAME=VALUE.
struct OperandHelp {
    std::string_view name;
    std::string_view text;
};

// Everything `mzr COMMAND --help` says, kept beside the command's handler.
struct CommandHelp {
    std::string_view synopsis;  // "upload MODEL -o FILE [--port DEV] ..."
    std::string_view summary;   // one line for `mzr --help`
    std::span<const OperandHelp> operands = {};
    std::span<const OptionHelp> options = {};
    std::span<const std::string_view> examples = {};  // whole command lines, "mzr ..." first
    // Help that depends on the words given: `mzr new MODEL --help` lists MODEL's settings.
    // Returns the exit code: words that name nothing (an unknown MODEL) are a usage error.
    int (*moreHelp)(const std::vector<std::string>& words, std::ostream& out,
                    std::ostream& err) = nullptr;
};

// The options every link command shares, worded once.
inline constexpr OptionHelp kPortOption{
    "--port", "DEV",
    "the serial device (/dev/ttyUSB0) or COMn; without it the stored port: COMM/Device, "
    "else COMM/ComPort (see 'mzr config')"};
inline constexpr OptionHelp kAddressOption{
    "--address", "N",
    "the relay's slave address 1..254; without it the stored COMM/Slave Address, which the "
    "option does not change"};
inline constexpr OperandHelp kModelOperand{
    "MODEL", "a model string in any case (MZR-A01) or a type number 1..17 (see 'mzr models')"};

// "  LABEL  text" with the text from column `indent` on, wrapped at word boundaries before
// column 80; a label wider than its column puts the text on the next line.
void PrintHelpRow(std::ostream& out, std::string_view label, std::size_t indent,
                  std::string_view text);

// What `mzr COMMAND --help` prints: usage, summary, operands, options, examples.
void PrintCommandHelp(std::ostream& out, const CommandHelp& help);

}  // namespace mzr::cli
