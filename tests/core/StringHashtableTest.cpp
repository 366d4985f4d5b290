/*
 * Tests the string table that holds translated texts: how keys hash, which entry wins on a
 * duplicate key, how a language file is split into keys and texts, how Windows-1252 text converts
 * to and from UTF-8, and how a Message joins literal text and looked-up keys.
 */
#include <gtest/gtest.h>

#include "core/Interaction.h"
#include "core/StringHashtable.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

TEST(TStringHashtable, HashIsTheSumOfWindows1252Codes) {
    // The hash adds the character codes, so "AB" gives 65 + 66 = 131.
    EXPECT_EQ(TStringHashtable::HashOf("AB"), 65u + 66u);
    // "Ä" is one character, 196, although it takes two bytes in UTF-8.
    EXPECT_EQ(TStringHashtable::HashOf("\xC3\x84"), 196u);
    EXPECT_EQ(TStringHashtable::HashOf("\xE2\x82\xAC"), 0x80u);  // the euro sign
}

// Lookup gives empty text both for a missing key and for a key stored with an empty text, so a
// caller cannot tell the two apart.
TEST(TStringHashtable, FirstEntryWinsAndMissingKeysGiveEmptyText) {
    TStringHashtable table(100);
    table.Add("Fehler", "Error");
    // A second Add under an existing key does not replace the first text.
    table.Add("Fehler", "Failure");
    table.Add("Leer", "");
    EXPECT_EQ(table.Lookup("Fehler"), "Error");
    EXPECT_EQ(table.Lookup("fehler"), "");  // case-sensitive
    EXPECT_EQ(table.Lookup("Leer"), "");
    EXPECT_EQ(table.Lookup("Unbekannt"), "");
    table.Clear();
    EXPECT_EQ(table.Lookup("Fehler"), "");
}

// With a single bucket every key lands in the same chain; "ab" and "ba" would share one anyway,
// since both hash to 97 + 98 = 195.
TEST(TStringHashtable, KeysInOneBucketStayApart) {
    TStringHashtable table(1);
    table.Add("ab", "first");
    table.Add("ba", "second");
    EXPECT_EQ(table.Lookup("ab"), "first");
    EXPECT_EQ(table.Lookup("ba"), "second");
}

TEST(LoadLanguage, LineRules) {
    TStringHashtable table;
    // Windows-1252 bytes: "§" is 0xA7, "Ä" 0xC4, "ö" 0xF6.
    const std::string file =
        "a = b = c\r\n"
        "  Spaced key\t=\t text with blanks  \r\n"
        "no equals sign here\r\n"
        "Zwei = erste Zeile\xA7zweite Zeile\r\n"
        "BearbeiteVer\xC4nderungen = Verarbeite \xC4nderungen\n"
        "Doppelt = eins\r"
        "Doppelt = zwei\r\n"
        "Leer =\r\n"
        "Ende=\xF6";
    // Lines may end in CR LF, a lone LF or a lone CR, and the last line needs no ending. The key
    // ends at the last '=' and the text follows it, both trimmed of blanks and tabs. Lines without
    // '=' are skipped, and each "§" in a text becomes CR LF.
    LoadLanguageText(table, file);
    EXPECT_EQ(table.Lookup("a = b"), "c");
    EXPECT_EQ(table.Lookup("a"), "");
    EXPECT_EQ(table.Lookup("Spaced key"), "text with blanks");
    EXPECT_EQ(table.Lookup("Zwei"), "erste Zeile\r\nzweite Zeile");
    // Keys and texts are read as Windows-1252 and stored as UTF-8, so a lookup must use the UTF-8
    // spelling.
    EXPECT_EQ(table.Lookup("BearbeiteVer\xC3\x84nderungen"), "Verarbeite \xC3\x84nderungen");
    EXPECT_EQ(table.Lookup("Doppelt"), "eins");
    EXPECT_EQ(table.Lookup("Leer"), "");
    EXPECT_EQ(table.Lookup("Ende"), "\xC3\xB6");
    EXPECT_EQ(table.Lookup("no equals sign here"), "");
}

// The table is emptied before the file is opened, so even a failed load drops the old entries.
TEST(LoadLanguage, MissingFileLeavesTheTableEmpty) {
    TStringHashtable table;
    table.Add("Fehler", "Error");
    LoadLanguage(table, "/nonexistent/Gelmira-XX.txt");
    EXPECT_EQ(table.Lookup("Fehler"), "");
}

TEST(LoadLanguage, ReadsAFileFromDisk) {
    testing::TempDir dir;
    testing::WriteFileBytes(dir.File("lang.txt"), "Ja = Yes\r\nNein = No\r\n");
    TStringHashtable table;
    LoadLanguage(table, dir.File("lang.txt"));
    EXPECT_EQ(table.Lookup("Ja"), "Yes");
    EXPECT_EQ(table.Lookup("Nein"), "No");
}

// Byte 0 is left out of the string; each of the codes 1 to 255 must survive the trip to UTF-8 and
// back.
TEST(Cp1252, RoundTripsEveryByte) {
    std::string all;
    for (int i = 1; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Utf8ToCp1252("\xE2\x88\x9E"), "?");  // infinity has no Windows-1252 code
}

TEST(Message, ResolvesKeysInOrder) {
    TStringHashtable table;
    table.Add("KannNichtErstelltWerden", "cannot be created");
    Message message = Message::Text("File ");
    // "Fehlt" has no entry and adds empty text, which is why the resolved text ends right after
    // "created".
    message.AddText("/tmp/g.bmp").AddText(" ").AddKey("KannNichtErstelltWerden").AddKey("Fehlt");
    EXPECT_EQ(message.Resolve(table), "File /tmp/g.bmp cannot be created");
    EXPECT_EQ(message.Keys(), (std::vector<std::string>{"KannNichtErstelltWerden", "Fehlt"}));
}

}  // namespace
}  // namespace gelmira
