/*
 * Converts between Windows-1252 bytes and UTF-8 text, and keeps a language table of UTF-8 keys and
 * texts in a fixed number of buckets. A key's bucket is the sum of its Windows-1252 byte values
 * modulo the bucket count, so HashOf re-encodes the UTF-8 key character by character before
 * summing. LoadLanguageText splits the raw file bytes into lines, trims and converts both sides,
 * and appends each pair with Add; LoadLanguage only reads a file into memory for it. Both loaders
 * clear the table first.
 */
#include "core/StringHashtable.h"

#include <array>
#include <fstream>
#include <iterator>

namespace gelmira {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; 0 marks the five unused ones,
// which are kept as the control characters of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80..0x9F, and the five with a 0 entry, are their own code point: 0x80 gives
// U+20AC, while 0x81 stays U+0081.
char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

int Cp1252ByteOf(char32_t codePoint) {
    // ASCII and Latin-1 code points map to the byte of the same value; U+0080..U+009F and anything
    // above U+00FF must be found in the table.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // A 0 entry stands for its own control character, so U+0081 gives back 0x81 and survives a
        // round trip.
        const char32_t mapped = kHighControls[i] != 0 ? kHighControls[i] : 0x80 + i;
        if (mapped == codePoint) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Values from CodePointOf are at most U+2122, so one to three bytes cover every character passed
// in here; U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`, advancing it; a malformed byte is taken as itself.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = 0;
    char32_t c = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else {
        return lead;
    }
    // On a missing or wrong continuation byte only the lead byte is consumed: C3 41 yields U+00C3
    // and then 'A', while C3 A9 yields (0x03 << 6) | 0x29 = U+00E9.
    const std::size_t start = pos;
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            pos = start;
            return lead;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return c;
}

// Trims blanks and control characters, as the language files are written by hand.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A malformed lead byte comes back as its own value, so one in 0xA0..0xFF passes through
        // unchanged instead of becoming '?'.
        const int byte = Cp1252ByteOf(NextCodePoint(text, pos));
        out += static_cast<char>(byte < 0 ? '?' : byte);
    }
    return out;
}

// A count of zero or less becomes one bucket, so the modulo in Add and Lookup never divides by
// zero.
TStringHashtable::TStringHashtable(int bucketCount)
    : Buckets(static_cast<std::size_t>(bucketCount > 0 ? bucketCount : 1)) {}

// Characters Windows-1252 lacks count as '?' (63). "Ab" sums to 65 + 98 = 163, which is bucket 63
// of 100; keys differing only in such characters share a bucket, and Lookup's exact comparison
// still keeps them apart.
uint32_t TStringHashtable::HashOf(std::string_view key) {
    uint32_t sum = 0;
    std::size_t pos = 0;
    while (pos < key.size()) {
        const int byte = Cp1252ByteOf(NextCodePoint(key, pos));
        sum += static_cast<uint32_t>(byte < 0 ? '?' : byte);
    }
    return sum;
}

void TStringHashtable::Add(std::string key, std::string value) {
    auto& bucket = Buckets[HashOf(key) % Buckets.size()];
    bucket.push_back(THashItem{std::move(key), std::move(value)});
}

std::string TStringHashtable::Lookup(std::string_view key) const {
    const auto& bucket = Buckets[HashOf(key) % Buckets.size()];
    for (const THashItem& item : bucket) {
        if (item.Key == key) {
            return item.Value;
        }
    }
    return {};
}

// The bucket count stays; only the entries go.
void TStringHashtable::Clear() {
    for (auto& bucket : Buckets) {
        bucket.clear();
    }
}

void LoadLanguageText(TStringHashtable& table, std::string_view fileBytes) {
    table.Clear();
    while (!fileBytes.empty()) {
        std::size_t end = fileBytes.find_first_of("\r\n");
        std::string_view line = fileBytes.substr(0, end);
        if (end == std::string_view::npos) {
            fileBytes = {};
        } else {
            // CR LF, LF and a lone CR each end a line.
            if (fileBytes[end] == '\r' && end + 1 < fileBytes.size() &&
                fileBytes[end + 1] == '\n') {
                ++end;
            }
            fileBytes.remove_prefix(end + 1);
        }
        // "a=b=c" gives key "a=b" and text "c"; blank lines hold no "=" and add nothing.
        const std::size_t equals = line.rfind('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Trimming works on the raw bytes before conversion, so only bytes up to 0x20 are
        // stripped.
        std::string key = Cp1252ToUtf8(Trim(line.substr(0, equals)));
        std::string text;
        for (const char byte : Trim(line.substr(equals + 1))) {
            // The test reads the raw byte, so a section sign in a key is kept as a character.
            if (static_cast<unsigned char>(byte) == 0xA7) {  // "§" stands for a line break
                text += "\r\n";
            } else {
                AppendUtf8(text, CodePointOf(static_cast<unsigned char>(byte)));
            }
        }
        table.Add(std::move(key), std::move(text));
    }
}

void LoadLanguage(TStringHashtable& table, const std::string& fileName) {
    table.Clear();
    // Binary mode hands CR LF to the line splitter unchanged.
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    LoadLanguageText(table, bytes);
}

}  // namespace gelmira
