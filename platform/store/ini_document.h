#pragma once

// An INI file as QSettings reads it, kept byte for byte so that a change touches only the line
// of the value it changes. Lines are split as QSettings splits them: a quoted text or a
// backslash may carry a value over a line break; ';' starts a comment, at the start of a line
// or after a value; a line that is neither a section, a value nor a comment is passed over.
// A section and the key in it name one key: "[COMM]" with "ComPort=1" is COMM/ComPort, as is
// "COMM\ComPort=1" under [General]. When a key is given more than once, QSettings reads the
// one in the deepest section, and in one section the last.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::platform::ini {

// "/a//b/" is "a/b": how QSettings names the key it is asked for.
std::u16string NormalizedKey(std::u16string_view key);

class IniDocument {
  public:
    explicit IniDocument(std::string bytes);

    // The bytes after "key=" of the value QSettings reads for `key`; none when it is missing.
    std::optional<std::string_view> Find(std::u16string_view key) const;

    // Whether some key lies in `group` ("COMM", "A/B"); the empty group, the file's top,
    // always exists.
    bool HasGroup(std::u16string_view group) const;

    // The file with `key` set to the value spelled `spelledValue`: that value's bytes are
    // replaced where it is given, or a line is added to the key's section, which is added at
    // the end when missing. Every other byte stays as it was.
    std::string With(std::u16string_view key, std::string_view spelledValue) const;

    const std::string& bytes() const { return bytes_; }

  private:
    struct Entry {
        std::u16string key;        // the whole key: the section's prefix and the line's key
        std::size_t sectionDepth;  // the length of its section's prefix
        std::size_t valueBegin;    // the bytes after '=' up to the end of the logical line
        std::size_t valueEnd;
    };
    struct Section {
        std::u16string prefix;  // "COMM/"; empty for the top of the file and [General]
        std::size_t addAt;      // where a new line of the section goes: after its last line
        bool hasLines;          // the top of the file counts as a section only when it has
    };

    void Parse();
    const Entry* EffectiveEntry(std::u16string_view normalizedKey) const;
    std::string NewSection(std::u16string_view prefix, const std::string& line) const;

    std::string bytes_;
    std::string lineBreak_;  // the file's own: "\r\n" when its first line ends so, else "\n"
    std::vector<Entry> entries_;
    std::vector<Section> sections_;
};

}  // namespace mzr::platform::ini
