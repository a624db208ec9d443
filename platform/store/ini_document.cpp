#include "store/ini_document.h"

#include "store/ini_escape.h"
#include "store/utf16_text.h"

namespace mzr::platform::ini {
namespace {

bool IsLineBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}
bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One logical line: [begin, end) holds its text; `equals` is its first '=' outside quotes.
struct LogicalLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t equals = std::string_view::npos;
};

// The next logical line from `pos` on, comments passed over; false at the end of the data.
bool NextLine(std::string_view data, std::size_t& pos, LogicalLine& line) {
    std::size_t begin = pos;
    while (begin < data.size() && IsLineBlank(data[begin])) {
        ++begin;
    }
    std::size_t equals = std::string_view::npos;
    bool inQuotes = false;
    std::size_t i = begin;
    while (i < data.size()) {
        const char c = data[i];
        if (c == '=') {
            if (!inQuotes && equals == std::string_view::npos) {
                equals = i;
            }
            ++i;
        } else if (IsLineBreak(c)) {
            if (!inQuotes) {
                break;
            }
            ++i;
        } else if (c == '\\') {
            // The next character is the escape's, a line break too (of either kind).
            ++i;
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size() && IsLineBreak(escaped) && IsLineBreak(data[i]) &&
                    data[i] != escaped) {
                    ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
            ++i;
        } else if (c == ';') {
            if (i == begin) {
                while (i < data.size() && !IsLineBreak(data[i])) {
                    ++i;
                }
                while (i < data.size() && IsLineBlank(data[i])) {
                    ++i;
                }
                begin = i;
            } else if (!inQuotes) {
                break;  // a comment after the value
            } else {
                ++i;
            }
        } else {
            ++i;
        }
    }
    pos = i;
    line = {begin, i, equals};
    return i > begin;
}

// Past the line break that ends the physical line `pos` lies on (and any comment before it).
std::size_t PastLineBreak(std::string_view data, std::size_t pos) {
    while (pos < data.size() && !IsLineBreak(data[pos])) {
        ++pos;
    }
    if (pos < data.size()) {
        pos += data.compare(pos, 2, "\r\n") == 0 ? 2u : 1u;
    }
    return pos;
}

// The key prefix a section header names: "[COMM]" is "COMM/"; [General] is the file's top,
// and "[%General]" the group that happens to be called so.
std::u16string SectionPrefix(std::string_view name) {
    const std::u16string lowered = AsciiLowered(FromLatin1(name));
    if (lowered == u"general") {
        return {};
    }
    if (lowered == u"%general") {
        return FromLatin1(name.substr(1)) + u"/";
    }
    return UnescapedKey(name) + u"/";
}

bool EndsWithLineBreak(std::string_view data) {
    return !data.empty() && IsLineBreak(data.back());
}

}  // namespace

std::u16string NormalizedKey(std::u16string_view key) {
    std::u16string normalized;
    normalized.reserve(key.size());
    for (const char16_t c : key) {
        if (c == u'/' && (normalized.empty() || normalized.back() == u'/')) {
            continue;
        }
        normalized += c;
    }
    if (!normalized.empty() && normalized.back() == u'/') {
        normalized.pop_back();
    }
    return normalized;
}

IniDocument::IniDocument(std::string bytes) : bytes_(std::move(bytes)) {
    Parse();
}

void IniDocument::Parse() {
    const std::size_t lineEnd = bytes_.find_first_of("\r\n");
    lineBreak_ =
        lineEnd != std::string::npos && bytes_.compare(lineEnd, 2, "\r\n") == 0 ? "\r\n" : "\n";
    const std::string_view data = bytes_;
    std::size_t pos = data.substr(0, kByteOrderMark.size()) == kByteOrderMark ? 3 : 0;
    sections_.push_back({{}, pos, false});
    LogicalLine line;
    while (NextLine(data, pos, line)) {
        const std::string_view text = data.substr(line.begin, line.end - line.begin);
        const std::size_t after = PastLineBreak(data, line.end);
        if (text.front() == '[') {
            // A header without its ']' still opens a section (QSettings calls the file
            // malformed but reads on).
            const std::size_t close = text.find(']');
            const std::string_view name = Trimmed(
                text.substr(1, (close == std::string_view::npos ? text.size() : close) - 1));
            sections_.push_back({SectionPrefix(name), after, true});
            continue;
        }
        Section& section = sections_.back();
        section.addAt = after;
        section.hasLines = true;
        if (line.equals == std::string_view::npos) {
            continue;  // not a value: passed over, as QSettings does
        }
        const std::string_view key = Trimmed(data.substr(line.begin, line.equals - line.begin));
        entries_.push_back(
            {section.prefix + UnescapedKey(key), section.prefix.size(), line.equals + 1, line.end});
    }
}

const IniDocument::Entry* IniDocument::EffectiveEntry(std::u16string_view normalizedKey) const {
    const Entry* found = nullptr;
    for (const Entry& entry : entries_) {
        if (entry.key == normalizedKey &&
            (found == nullptr || entry.sectionDepth >= found->sectionDepth)) {
            found = &entry;
        }
    }
    return found;
}

std::optional<std::string_view> IniDocument::Find(std::u16string_view key) const {
    const Entry* entry = EffectiveEntry(NormalizedKey(key));
    if (entry == nullptr) {
        return std::nullopt;
    }
    return std::string_view(bytes_).substr(entry->valueBegin, entry->valueEnd - entry->valueBegin);
}

bool IniDocument::HasGroup(std::u16string_view group) const {
    const std::u16string prefix = NormalizedKey(group) + u"/";
    if (prefix == u"/") {
        return true;
    }
    for (const Entry& entry : entries_) {
        if (entry.key.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

std::string IniDocument::With(std::u16string_view key, std::string_view spelledValue) const {
    const std::u16string normalized = NormalizedKey(key);
    if (const Entry* entry = EffectiveEntry(normalized)) {
        // The blanks around the old value stay, as does a comment after it.
        std::size_t begin = entry->valueBegin;
        std::size_t end = entry->valueEnd;
        while (begin < end && (bytes_[begin] == ' ' || bytes_[begin] == '\t')) {
            ++begin;
        }
        while (end > begin && (bytes_[end - 1] == ' ' || bytes_[end - 1] == '\t')) {
            --end;
        }
        std::string edited = bytes_;
        edited.replace(begin, end - begin, spelledValue);
        return edited;
    }

    // A new key goes into the section of its first group, as QSettings places it.
    const std::size_t slash = normalized.find(u'/');
    const std::u16string prefix =
        slash == std::u16string::npos ? std::u16string() : normalized.substr(0, slash + 1);
    const std::string line = EscapedKey(std::u16string_view(normalized).substr(prefix.size())) +
                             "=" + std::string(spelledValue) + lineBreak_;
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
        if (section->prefix != prefix || !section->hasLines) {
            continue;
        }
        std::string edited = bytes_;
        const bool atUnbrokenEnd = section->addAt == edited.size() && !EndsWithLineBreak(edited);
        edited.insert(section->addAt, atUnbrokenEnd ? lineBreak_ + line : line);
        return edited;
    }
    return NewSection(prefix, line);
}

std::string IniDocument::NewSection(std::u16string_view prefix, const std::string& line) const {
    std::string edited = bytes_;
    // A blank line between sections, as QSettings writes them; none before the first.
    if (edited.find_first_not_of(" \t\r\n") != std::string::npos) {
        if (!EndsWithLineBreak(edited)) {
            edited += lineBreak_;
        }
        if (!std::string_view(edited).ends_with(lineBreak_ + lineBreak_)) {
            edited += lineBreak_;
        }
    }
    const std::u16string_view name = prefix.substr(0, prefix.empty() ? 0 : prefix.size() - 1);
    std::string header = EscapedKey(name);
    if (name.empty()) {
        header = "General";
    } else if (AsciiLowered(FromLatin1(header)) == u"general") {
        header = "%" + header;  // else it would name the file's top
    }
    return edited + "[" + header + "]" + lineBreak_ + line;
}

}  // namespace mzr::platform::ini
