#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_help.h"

namespace mzr::cli {

// A command's words after its name, split into positional words, "--name value" options and
// "--flag" switches. Which names take a value is the command's to say.
class Arguments {
  public:
    // Parses `words`; `valued` lists the options that take a value ("--port"). Returns an
    // error text for an option that lacks its value or is not known.
    static std::optional<Arguments> Parse(const std::vector<std::string>& words,
                                          const std::vector<std::string>& valued,
                                          const std::vector<std::string>& flags,
                                          std::string& error);
    // The same with the options of a command's help: a row with a value name takes a value,
    // one without is a switch, and a short name ("-o") stands for its long one.
    static std::optional<Arguments> Parse(const std::vector<std::string>& words,
                                          std::span<const OptionHelp> options, std::string& error);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;

  private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
};

// "12" as an int in [low, high]; empty for anything else.
std::optional<int> ParseInt(const std::string& text, int low, int high);

}  // namespace mzr::cli
