/*
 * Sorts a command's words into positional words and options in one pass from left to right. The
 * overload that takes help rows derives the two name lists from them, rewrites short names to long
 * ones and hands over to the overload that does the parsing. Options given by a help row are
 * stored under the long name, so Has and Value must be asked for "--output", not "-o".
 */
#include "arguments.h"

#include "text/parse_int.h"

#include <algorithm>

namespace mzr::cli {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

std::optional<Arguments> Arguments::Parse(const std::vector<std::string>& words,
                                          const std::vector<std::string>& valued,
                                          const std::vector<std::string>& flags,
                                          std::string& error) {
    Arguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-", a negative number and NAME=VALUE lack the leading "--" and stay positional.
        if (word.size() < 2 || word.rfind("--", 0) != 0) {
            arguments.positional_.push_back(word);
            continue;
        }
        std::string name = word;
        std::optional<std::string> inlineValue;
        // The first '=' splits, so --name=A=B keeps A=B as its value.
        if (const auto eq = word.find('='); eq != std::string::npos) {
            name = word.substr(0, eq);
            inlineValue = word.substr(eq + 1);
        }
        if (Contains(valued, name)) {
            if (!inlineValue && i + 1 >= words.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // The next word is taken whatever it looks like, and ++i keeps the loop from reading
            // it again; a repeated option keeps its last value.
            arguments.options_[name] = inlineValue ? *inlineValue : words[++i];
        } else if (Contains(flags, name) && !inlineValue) {
            // The empty string marks the switch as present for Has; a switch written --flag=x
            // falls through to the error.
            arguments.options_[name] = "";
        } else {
            error = "unknown option " + word;
            return std::nullopt;
        }
    }
    return arguments;
}

std::optional<Arguments> Arguments::Parse(const std::vector<std::string>& words,
                                          std::span<const OptionHelp> options, std::string& error) {
    std::vector<std::string> valued;
    std::vector<std::string> flags;
    for (const OptionHelp& option : options) {
        (option.value.empty() ? flags : valued).emplace_back(option.name);
    }
    std::vector<std::string> spelt = words;
    for (std::string& word : spelt) {
        for (const OptionHelp& option : options) {
            // Whole words are compared, so -oFILE and -o=FILE are not rewritten.
            if (!option.shortName.empty() && word == option.shortName) {
                word = option.name;
            }
        }
    }
    return Parse(spelt, valued, flags, error);
}

bool Arguments::Has(const std::string& name) const {
    return options_.count(name) != 0;
}

std::optional<std::string> Arguments::Value(const std::string& name) const {
    const auto it = options_.find(name);
    if (it == options_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<int> ParseInt(const std::string& text, int low, int high) {
    return text::ParseBoundedInt(text, low, high);
}

}  // namespace mzr::cli
