#pragma once

// The language table: captions, hints and message texts by key. Keys and texts are kept
// as UTF-8; the language files on disk are Windows-1252.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gelmira {

struct THashItem {
    std::string Key;
    std::string Value;
};

class TStringHashtable {
public:
    explicit TStringHashtable(int bucketCount = 100);

    // Appends without looking for the key: the first entry of a key wins on lookup.
    void Add(std::string key, std::string value);
    // The text of the first entry with exactly this key, or an empty text.
    std::string Lookup(std::string_view key) const;
    void Clear();

    int BucketCount() const { return static_cast<int>(Buckets.size()); }
    // The sum of the key's character codes in Windows-1252.
    static uint32_t HashOf(std::string_view key);

private:
    std::vector<std::vector<THashItem>> Buckets;
};

// Clears the table and fills it from a language file. A file that cannot be opened
// leaves the table empty.
void LoadLanguage(TStringHashtable& table, const std::string& fileName);

// Fills the table from the text of a language file (Windows-1252 bytes): one
// key = text per line, split at the last "=", both sides trimmed; "§" in a text
// becomes CR LF; lines without "=" are ignored.
void LoadLanguageText(TStringHashtable& table, std::string_view fileBytes);

// Windows-1252 to UTF-8 and back. Characters that Windows-1252 cannot hold become "?".
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view text);

}  // namespace gelmira
