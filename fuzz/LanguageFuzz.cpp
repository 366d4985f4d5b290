// The language-file reader over arbitrary bytes: every line is either a key and its text or
// ignored, nothing crashes, and the character conversion keeps every byte.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/StringHashtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace gelmira;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TStringHashtable table;
    LoadLanguageText(table, bytes);

    // The first line that has a "=" is found again under its key: its text is the first
    // entry with that key.
    const std::size_t lineEnd = bytes.find_first_of("\r\n");
    const std::string_view firstLine = bytes.substr(0, lineEnd);
    if (const std::size_t equals = firstLine.rfind('='); equals != std::string_view::npos) {
        std::string_view key = firstLine.substr(0, equals);
        while (!key.empty() && static_cast<unsigned char>(key.front()) <= ' ') {
            key.remove_prefix(1);
        }
        while (!key.empty() && static_cast<unsigned char>(key.back()) <= ' ') {
            key.remove_suffix(1);
        }
        TStringHashtable first;
        LoadLanguageText(first, firstLine);
        if (table.Lookup(Cp1252ToUtf8(key)) != first.Lookup(Cp1252ToUtf8(key))) {
            std::abort();
        }
    }

    // Windows-1252 to UTF-8 and back is lossless; the reverse direction and the hash take
    // any bytes as UTF-8.
    if (Utf8ToCp1252(Cp1252ToUtf8(bytes)) != bytes) {
        std::abort();
    }
    (void)Utf8ToCp1252(bytes);
    (void)TStringHashtable::HashOf(bytes);
    return 0;
}
