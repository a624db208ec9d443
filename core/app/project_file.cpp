/*
 * Turns the TOML text of a substation project into a Project, or into the list of everything found
 * wrong with it. The text is parsed first, and a syntax error ends the reading there, since no
 * table exists to check. Otherwise each relay table is checked field by field while two maps,
 * shared by the relays, catch repeated names and addresses. Problems are collected rather than
 * stopping the reading, and a single one makes the result the error list instead of a partial
 * project.
 */
#include "app/project_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "app/port_settings.h"
#include "app/relay_catalogue.h"
#include "models/model_catalogue.h"

// The same configuration as the settings text's reader, header-only: see core/CMakeLists.txt.
#define TOML_HEADER_ONLY 1
// Without exceptions toml::parse returns a result that tests false on a syntax error; Read relies
// on this form and has no try block.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace mzr::app {
namespace {

// These two lists must grow together with the lookups in Read and Relay: a key that is read but
// not listed here is reported as unknown.
constexpr std::array<std::string_view, 2> kRootKeys = {"substation", "relay"};
constexpr std::array<std::string_view, 6> kRelayKeys = {"name",     "bay",  "model",
                                                        "settings", "link", "address"};

std::size_t LineOf(const toml::node& node) {
    return node.source().begin.line;
}

// Good for one text only: Read moves the project out, and the errors and both maps keep what they
// gathered.
class Reader {
  public:
    // An empty lineKey is replaced here, so that Relay can call lineKey_ without a test; calling
    // an empty std::function would throw.
    Reader(std::string_view folder, LineKey lineKey)
        : folder_(folder), lineKey_(lineKey ? std::move(lineKey) : LineKey(LexicalLineKey)) {}

    // Only records the problem and returns, so the caller must still mark its relay as bad and can
    // go on to find more.
    void Fail(const toml::node& node, std::string what) {
        errors_.push_back({LineOf(node), std::move(what)});
    }
    void Fail(std::size_t line, std::string what) { errors_.push_back({line, std::move(what)}); }

    // A misspelt key is reported beside the one it replaces: "adress = 3" gives both an unknown
    // key 'adress' and, from Relay, the missing address.
    void UnknownKeys(const toml::table& table, std::span<const std::string_view> known,
                     std::string_view where) {
        for (const auto& [key, node] : table) {
            if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
                Fail(node, "unknown key '" + std::string(key.str()) + "'" + std::string(where));
            }
        }
    }

    // An empty result means missing or not a text. A missing optional key is no error; the other
    // cases are recorded here, so callers need not report them again. An empty text "" counts as
    // present, and callers that refuse it test for it themselves. The line given is used for a
    // missing key, which has no node of its own to point at.
    std::optional<std::string> Text(const toml::table& table, std::size_t line,
                                    std::string_view key, bool required) {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            if (required) {
                Fail(line, "the relay has no " + std::string(key) + " = \"...\"");
            }
            return std::nullopt;
        }
        const auto* value = node->as_string();
        if (value == nullptr) {
            Fail(*node, std::string(key) + " takes a text in quotes");
            return std::nullopt;
        }
        return value->get();
    }

    // A failed field clears good but does not end the checks, so one pass reports all the faults
    // of a relay. Fields that failed keep their defaults, and the duplicate checks at the end rely
    // on that to leave them out.
    void Relay(const toml::table& table) {
        const std::size_t line = LineOf(table);
        UnknownKeys(table, kRelayKeys, " in a [[relay]]");
        ProjectRelay relay;
        relay.line = line;
        bool good = true;
        // Text has already reported a missing name, so only a name that is present but empty gets
        // its message here.
        if (auto name = Text(table, line, "name", true); name && !name->empty()) {
            relay.name = std::move(*name);
        } else {
            if (name) {
                Fail(*table.get("name"), "a relay's name is not empty");
            }
            good = false;
        }
        // A bay that is not a text becomes empty here without clearing good; the error Text
        // recorded is enough to make Read refuse the project.
        relay.bay = Text(table, line, "bay", false).value_or("");
        if (const auto model = Text(table, line, "model", true)) {
            const auto entry = FindRelayModelByName(*model);
            relay.model = entry ? models::FindModelDescription(entry->type) : nullptr;
            if (relay.model == nullptr) {
                Fail(*table.get("model"),
                     "no relay model '" + *model + "' (a model string such as MZR-A01)");
                good = false;
            }
        } else {
            good = false;
        }
        if (const auto settings = Text(table, line, "settings", true)) {
            relay.settingsName = *settings;
            relay.settingsLine = LineOf(*table.get("settings"));
            std::string error;
            // On failure the error holds only the end of a sentence, such as "is empty", which the
            // message below completes.
            if (auto path = SettingsPath(*settings, error)) {
                relay.settingsPath = std::move(*path);
            } else {
                Fail(*table.get("settings"), "settings \"" + *settings + "\" " + error);
                good = false;
            }
        } else {
            good = false;
        }
        if (const auto link = Text(table, line, "link", true)) {
            std::string error;
            if (CheckPortText(*link, error)) {
                relay.link = *link;
                // The key is made only from an accepted link; after a refused one it stays empty
                // and the shared address check is skipped.
                relay.linkKey = lineKey_(*link);
            } else {
                Fail(*table.get("link"), "link " + error);
                good = false;
            }
        } else {
            good = false;
        }
        if (const toml::node* node = table.get("address")) {
            const auto* value = node->as_integer();
            // The range is tested on the 64-bit value before the cast to int: 4294967297 would
            // otherwise be narrowed to 1 and pass.
            if (value == nullptr || value->get() < kMinSlaveAddress ||
                value->get() > kMaxSlaveAddress) {
                Fail(*node, "address takes a slave address 1..254");
                good = false;
            } else {
                relay.address = static_cast<int>(value->get());
            }
        } else {
            Fail(line, "the relay has no address = N");
            good = false;
        }
        if (!relay.name.empty()) {
            // Names are compared exactly, with case. emplace keeps the first entry, so a third
            // relay of the same name also points to the line of the first. A relay with other
            // faults is entered too, so its duplicates are still found.
            const auto [named, fresh] = names_.emplace(relay.name, line);
            if (!fresh) {
                Fail(line, "a second relay named '" + relay.name + "' (the first at line " +
                               std::to_string(named->second) + ")");
                good = false;
            }
        }
        // Address 0 lies outside 1..254 and so can stand for an address that was missing or
        // refused. With the lexical key, COM3 and com3 at address 5 both give ("COM3", 5) and
        // collide, while address 5 on another line is free.
        if (!relay.linkKey.empty() && relay.address != 0) {
            const auto [held, fresh] =
                addresses_.emplace(std::make_pair(relay.linkKey, relay.address), line);
            if (!fresh) {
                Fail(line, "address " + std::to_string(relay.address) + " on " + relay.link +
                               " is taken by the relay at line " + std::to_string(held->second) +
                               ": two relays at one address on one line cannot be told apart");
                good = false;
            }
        }
        if (good) {
            project_.relays.push_back(std::move(relay));
        }
    }

    // The name the file opens by: under the project's folder, or absolute as given.
    std::optional<std::string> SettingsPath(const std::string& name, std::string& error) const {
        if (name.empty()) {
            error = "is empty";
            return std::nullopt;
        }
        // The path is judged by its text alone, without looking at the disk, so a file that does
        // not exist passes here.
        const std::filesystem::path given(name);
        if (given.is_absolute()) {
            return given.lexically_normal().string();
        }
        // "C:x.mzr" and, on Windows, "\x.mzr" are neither under the folder nor absolute.
        if (given.has_root_name() || given.has_root_directory()) {
            error = "is neither relative to the project's folder nor an absolute path";
            return std::nullopt;
        }
        // Normalising first lets inner steps cancel out: "a/../f1.mzr" becomes "f1.mzr" and is
        // accepted, while "a/../../x.mzr" becomes "../x.mzr" and is refused by its first part. A
        // result of "." is the folder itself, not a file in it. The empty test must stay ahead of
        // the look at the first part.
        const std::filesystem::path normal = given.lexically_normal();
        if (normal.empty() || normal == "." || *normal.begin() == "..") {
            error = "leaves the project's folder; a file elsewhere is named by its absolute path";
            return std::nullopt;
        }
        return (std::filesystem::path(folder_) / normal).string();
    }

    std::variant<Project, std::vector<ProjectError>> Read(std::string_view text) {
        toml::parse_result parsed = toml::parse(text);
        if (!parsed) {
            const toml::parse_error& error = parsed.error();
            return std::vector<ProjectError>{
                {error.source().begin.line, std::string(error.description())}};
        }
        const toml::table& root = parsed.table();
        UnknownKeys(root, kRootKeys, "");
        if (const toml::node* node = root.get("substation")) {
            if (const auto* name = node->as_string()) {
                project_.substation = name->get();
            } else {
                Fail(*node, "substation takes a text in quotes");
            }
        }
        const toml::node* relays = root.get("relay");
        const toml::array* list = relays != nullptr ? relays->as_array() : nullptr;
        if (relays == nullptr) {
            Fail(0, "the project lists no relay ([[relay]])");
        } else if (list == nullptr || !list->is_array_of_tables()) {
            Fail(*relays, "relay must be a list of tables ([[relay]])");
        } else {
            for (const toml::node& node : *list) {
                Relay(*node.as_table());
            }
        }
        if (!errors_.empty()) {
            // Errors arrive in the order of the checks, root keys before relays, and are put in
            // the order of the text; the stable sort keeps those of one line in the order they
            // were found.
            std::stable_sort(
                errors_.begin(), errors_.end(),
                [](const ProjectError& a, const ProjectError& b) { return a.line < b.line; });
            return errors_;
        }
        return std::move(project_);
    }

  private:
    std::string folder_;
    LineKey lineKey_;
    Project project_;
    std::vector<ProjectError> errors_;
    // Name to the line of the first relay that has it.
    std::map<std::string, std::size_t> names_;
    // Line key and address to the line of the first relay that claimed the pair.
    std::map<std::pair<std::string, int>, std::size_t> addresses_;
};

}  // namespace

std::variant<Project, std::vector<ProjectError>> ReadProject(std::string_view text,
                                                             std::string_view folder,
                                                             const LineKey& lineKey) {
    return Reader(folder, lineKey).Read(text);
}

// COM3 and com3 are one port; a device path by its lexical form ("/dev/./ttyS0"); a URL as
// it stands.
std::string LexicalLineKey(const std::string& link) {
    if (comm::IsNumberedPortName(link)) {
        std::string key = link;
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return key;
    }
    if (link.find("://") != std::string::npos) {
        return link;
    }
    return std::filesystem::path(link).lexically_normal().string();
}

std::string DescribeProjectError(std::string_view projectName, const ProjectError& error) {
    std::string text(projectName);
    if (error.line != 0) {
        text += ":" + std::to_string(error.line);
    }
    return text + ": " + error.what;
}

}  // namespace mzr::app
