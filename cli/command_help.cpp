#include "command_help.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace mzr::cli {
namespace {

// Help lines end before this column, so that they read on an 80-column terminal.
constexpr std::size_t kLineWidth = 79;

// "-o, --output FILE", "--port DEV", "--json".
std::string OptionLabel(const OptionHelp& option) {
    std::string label;
    if (!option.shortName.empty()) {
        label = std::string(option.shortName) + ", ";
    }
    label += option.name;
    if (!option.value.empty()) {
        label += " " + std::string(option.value);
    }
    return label;
}

// The columns `text` takes on a terminal: one per character, two for the wide East Asian
// ones (a Hangul syllable is three bytes and two columns), so that Korean texts wrap where
// they reach the margin rather than where their bytes would.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte
        }
        char32_t code = byte;
        if (byte >= 0xE0 && byte < 0xF0 && i + 2 < text.size()) {
            code = ((byte & 0x0FU) << 12) |
                   ((static_cast<unsigned char>(text[i + 1]) & 0x3FU) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3FU);
        }
        const bool wide = (code >= 0x1100 && code <= 0x115F) ||
                          (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) ||
                          (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFF60);
        columns += wide ? 2 : 1;
    }
    return columns;
}

}  // namespace

void PrintHelpRow(std::ostream& out, std::string_view label, std::size_t indent,
                  std::string_view text) {
    std::string line = label.empty() ? std::string() : "  " + std::string(label);
    const auto breakLine = [&] {
        out << line << "\n";
        line.assign(indent, ' ');
    };
    if (!label.empty() && line.size() + 2 > indent) {
        breakLine();
    } else {
        line.resize(indent, ' ');
    }
    std::size_t begin = 0;
    bool first = true;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        if (!first && Columns(line) + 1 + Columns(word) > kLineWidth) {
            breakLine();
            first = true;
        }
        line += first ? "" : " ";
        line += word;
        first = false;
        begin = end + 1;
    }
    out << line << "\n";
}

void PrintCommandHelp(std::ostream& out, const CommandHelp& help) {
    out << "usage: mzr " << help.synopsis << "\n\n";
    PrintHelpRow(out, "", 0, help.summary);
    std::size_t labelWidth = 0;
    for (const OperandHelp& operand : help.operands) {
        labelWidth = std::max(labelWidth, operand.name.size());
    }
    for (const OptionHelp& option : help.options) {
        labelWidth = std::max(labelWidth, OptionLabel(option).size());
    }
    // Two blanks before a label, two after the widest; a very wide one gets its own line.
    const std::size_t indent = std::min<std::size_t>(labelWidth + 4, 24);
    if (!help.operands.empty()) {
        out << "\n";
        for (const OperandHelp& operand : help.operands) {
            PrintHelpRow(out, operand.name, indent, operand.text);
        }
    }
    if (!help.options.empty()) {
        out << "\noptions:\n";
        for (const OptionHelp& option : help.options) {
            PrintHelpRow(out, OptionLabel(option), indent, option.text);
        }
    }
    if (!help.examples.empty()) {
        out << "\n" << (help.examples.size() == 1 ? "example:" : "examples:") << "\n";
        for (const std::string_view example : help.examples) {
            out << "  " << example << "\n";
        }
    }
}

}  // namespace mzr::cli
