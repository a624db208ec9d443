// Feeds arbitrary bytes to the reader of the INI settings file, which another program or a
// person may have left in any state: it must never read out of bounds, and a change to any
// such file must not either. The same bytes, cut into keys and texts, are then written into a
// file of the store's own making, which must read every text back under its key exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/ini_document.h"
#include "store/ini_escape.h"
#include "store/ini_value.h"
#include "store/utf16_text.h"

namespace {

using namespace mzr::platform::ini;

void ReadAnyFile(std::string_view bytes) {
    const IniDocument document{std::string(bytes)};
    for (const std::u16string_view key : {u"COMM/ComPort", u"COMM/Device", u"Top", u"a/b/c"}) {
        if (const auto spelled = document.Find(key)) {
            const StoredValue value = ReadStoredValue(*spelled);
            ParseInt(value.text);
        }
        document.HasGroup(key);
        const IniDocument edited(document.With(key, EscapedText(u"x, y")));
        edited.Find(key);
    }
}

// A text written as the store writes it reads back as itself. Only a byte order mark can be
// lost, as QSettings loses it: when it is the first character not written as an escape.
void WriteAndReadBack(const std::vector<std::string_view>& pieces) {
    std::map<std::u16string, std::u16string> written;
    std::string file;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        const std::u16string key = NormalizedKey(FromUtf8(pieces[i]));
        std::u16string text = FromUtf8(pieces[i + 1]);
        if (key.empty() || text.find(u'\uFEFF') != std::u16string::npos) {
            continue;
        }
        if (UnescapedKey(EscapedKey(key)) != key) {
            std::abort();
        }
        file = IniDocument(file).With(key, EscapedText(text));
        written[key] = text;
    }
    const IniDocument document(file);
    for (const auto& [key, text] : written) {
        const auto spelled = document.Find(key);
        if (!spelled) {
            std::abort();
        }
        const StoredValue value = ReadStoredValue(*spelled);
        if (value.kind != StoredValue::Kind::kText || value.text != text) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadAnyFile(bytes);
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\x01', start), bytes.size());
        pieces.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    WriteAndReadBack(pieces);
    return 0;
}
