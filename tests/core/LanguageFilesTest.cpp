#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringHashtable.h"

// The shipped language files and help pages, as the build copies them beside the programs.

namespace gelmira {
namespace {

const std::filesystem::path RuntimeDir{GELMIRA_RUNTIME_DIR};

// Every key that code looks up as a message text or a form title; a missing one shows an
// empty message box. Keys are UTF-8 here, Windows-1252 in the files, so the umlaut keys
// also catch a file saved in the wrong encoding.
constexpr std::string_view MessageKeys[] = {
    "Abbruch",
    "Ausgeschlossen",
    "BearbeiteÄnderungen",
    "BereichWählen",
    "BereichZuGroß",
    "BildZuGroß",
    "BildZuKlein",
    "Bilddaten",
    "Breite",
    "DatumAngeben",
    "DatumScan",
    "DatumÄnderung",
    "DruckerNichtBereit",
    "ErmittleSpotgrenzen",
    "Farben",
    "Fehler",
    "FilenamenEingeben",
    "Flächenparameter",
    "GefundeneSpots",
    "Graustufen",
    "Grauwert",
    "Höhe",
    "IterationenWählen",
    "Ja",
    "KannDasFile",
    "KannNichtErstelltWerden",
    "KannNichtGeöffnetWerden",
    "KeinMatchset",
    "KeineGraphenZumDrucken",
    "KeineLandmarks",
    "KeinenPartner",
    "Landmark",
    "LandmarksNichtEditieren",
    "MarkierungDruckLöschen",
    "MarkierungEichLöschen",
    "MarkierungGesättigteLöschen",
    "MarkierungPILöschen",
    "MatchFileNichtGeöffnet",
    "MatchsetSichern",
    "MaxGraphenWindows",
    "Mehrdeutig",
    "MindestensEinenPartner",
    "MolekulargewichtAngeben",
    "Nein",
    "NichtDefiniert",
    "Ok",
    // Keys are trimmed when a file is read, so this one is stored without a trailing blank.
    "NichtÖffnen",
    "NurEinenSpotTrennen",
    "NurSpotsOhneZuordnung",
    "NurZweiSpotsVerbinden",
    "PIWertAngeben",
    "RückgängigUnmöglich",
    "Segmentiere",
    "Segmentiert",
    "SollBilderÜberschreiben",
    "SollMatchsetSichern",
    "SollÄnderungenSpeichern",
    "SpotMitHöchsterNummer",
    "SpotNichtVorhanden",
    "SpotNummerAngeben",
    "SpotdatenAlt",
    "SpotsNichtÜberschneiden",
    "Trennparameter",
    "Vergrößerung",
    "ZuordnungenGehenVerloren",
    "ZahlImFeldFlächgenparameterAngeben",
    "ZahlImFeldTrennungsparameterAngeben",
    "ZuvieleBilder",
    "ZuwenigLandmarks",
    "ZweiSpotsVerbinden",
    "ÄnderungenVerarbeitet",
    // The image refusal and its reasons, the help window and the command-line tool.
    "BildNichtLesbar",
    "BmpKeinBitmap",
    "BmpKopfUngültig",
    "BmpNicht8Bit",
    "BmpKomprimiert",
    "BmpKopfstehend",
    "BmpGrößeUngültig",
    "BmpFarbtabelle",
    "BmpAbgeschnitten",
    "HilfeNichtGefunden",
    "KannDateiNichtLesen",
    "SegDateiUngültig",
    "SegGrößeFalsch",
    "SegZahlUngültig",
    "SegDatumUngültig",
    "SegPunktAußerhalb",
    "SegNummerUngültig",
    "BildZuGroßFürAnalyse",
    "BildZuKleinFürAnalyse",
    "ZuVieleSpots",
    // Shrink and grow kept only the first 1500 spots it found.
    "ShrinkGrowZuVieleSpots",
    // Saving and opening: an analysis file that is a symbolic link, too little memory.
    "DateiIstSymlink",
    "ZuWenigSpeicher",
    // The matchset file refused, with its reasons; a gel of a matchset that cannot be
    // opened; saves of a matchset refused before anything is written; a gel added twice.
    "MatchDateiBeschädigt",
    "MatchGrößeFalsch",
    "MatchZeilenUngültig",
    "MatchSpotzahlUngültig",
    "MatchSpotnummerUngültig",
    "MatchStatusUngültig",
    "MatchBildnameUngültig",
    "MatchBildDoppelt",
    "MatchsetBildFehlt",
    "PfadZuLangFürMatchset",
    "BilderGleicheDatei",
    "MatchsetDateiBelegt",
    "BildSchonImMatchset",
    // The image attributes dialog: a new name that another open gel has, or whose files
    // exist already.
    "BildSchonGeöffnet",
    "DateienSchonVorhanden",
    // Background removal: the question before the image changes, and the two images it
    // leaves as they were.
    "HintergrundEntfernenFrage",
    "KeinHintergrund",
    "HintergrundOhneKontrast",
    // Component texts that code looks up itself: the transform status texts and the
    // quantification dialog's test-field caption.
    "QuantDlg.Panel1",
    "MainWin.MainMenu.Bearbeiten.Drehen1801",
    "MainWin.MainMenu.Bearbeiten.Drehen90imUZS1",
    "MainWin.MainMenu.Bearbeiten.Drehen90gegenUZS1",
    "MainWin.MainMenu.Bearbeiten.Horizontalspiegeln1",
    "MainWin.MainMenu.Bearbeiten.Vertikalspiegeln1",
    // Form titles.
    "MainWin",
    "InfoForm",
    "HelpWin",
    "QuantDlg",
    "PrnForm",
    "HistoWin",
    "SpotSuchen",
    "AttrForm",
};

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') {
        s.remove_suffix(1);
    }
    return s;
}

struct RawEntry {
    int Line = 0;
    std::string Key;  // Windows-1252, as in the file
    std::string Text;
};

// The entries of a file split as the loader splits them, keeping line numbers so that a
// failure names the line to fix.
std::vector<RawEntry> RawEntries(std::string_view bytes) {
    std::vector<RawEntry> entries;
    int line = 0;
    while (!bytes.empty()) {
        ++line;
        const std::size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        const std::size_t equals = text.rfind('=');
        if (equals != std::string_view::npos) {
            entries.push_back({line, std::string(Trim(text.substr(0, equals))),
                               std::string(Trim(text.substr(equals + 1)))});
        }
    }
    return entries;
}

class LanguageFile : public ::testing::TestWithParam<const char*> {
protected:
    std::filesystem::path Path() const { return RuntimeDir / GetParam(); }
};

TEST_P(LanguageFile, HasATextForEveryMessageKey) {
    ASSERT_TRUE(std::filesystem::is_regular_file(Path())) << Path();
    TStringHashtable table;
    LoadLanguage(table, Path().string());
    for (const std::string_view key : MessageKeys) {
        EXPECT_FALSE(table.Lookup(key).empty()) << "no text for \"" << key << "\"";
    }
}

TEST_P(LanguageFile, IsWindows1252WithCrLfLines) {
    const std::string bytes = ReadBytes(Path());
    ASSERT_FALSE(bytes.empty()) << Path();
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    int line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line " << line << " ends without CR";
            ++line;
            continue;
        }
        // Five codes are unassigned in Windows-1252; control characters do not belong in
        // a text line; a UTF-8 lead byte followed by a continuation byte means the file
        // was not converted.
        const bool unassigned =
            byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        const bool control = byte < ' ' && byte != '\r' && byte != '\t';
        const bool utf8Pair = byte >= 0xC2 && byte <= 0xEF && i + 1 < bytes.size() &&
                              (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80;
        EXPECT_FALSE(unassigned || control || utf8Pair)
            << "byte " << static_cast<int>(byte) << " on line " << line;
        if (byte == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR on line " << line;
        }
    }
}

TEST_P(LanguageFile, NoKeyTwiceAndHintsAreShortAndLong) {
    std::map<std::string, int> firstLine;
    for (const RawEntry& entry : RawEntries(ReadBytes(Path()))) {
        const auto [it, added] = firstLine.emplace(entry.Key, entry.Line);
        EXPECT_TRUE(added) << Cp1252ToUtf8(entry.Key) << " on line " << entry.Line
                           << " repeats line " << it->second << "; only the first one counts";
        const std::string_view hintSuffix = ".Hint";
        if (entry.Key.ends_with(hintSuffix)) {
            // The tool tip shows the part before "|", the status line the part after it.
            const std::size_t bar = entry.Text.find('|');
            EXPECT_TRUE(bar != std::string::npos && bar > 0 && bar + 1 < entry.Text.size() &&
                        entry.Text.find('|', bar + 1) == std::string::npos)
                << Cp1252ToUtf8(entry.Key) << " on line " << entry.Line << ": \""
                << Cp1252ToUtf8(entry.Text) << "\" is not short|long";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile,
                         ::testing::Values("Gelmira-DE.txt", "Gelmira-EN.txt"),
                         [](const auto& info) {
                             return std::string(info.param).substr(8, 2);  // "DE", "EN"
                         });

// A caption or hint present in one language only would leave the other language showing
// whatever the window held before the switch.
TEST(LanguageFiles, BothLanguagesHaveTheSameKeys) {
    std::set<std::string> german;
    std::set<std::string> english;
    for (const RawEntry& entry : RawEntries(ReadBytes(RuntimeDir / "Gelmira-DE.txt"))) {
        german.insert(Cp1252ToUtf8(entry.Key));
    }
    for (const RawEntry& entry : RawEntries(ReadBytes(RuntimeDir / "Gelmira-EN.txt"))) {
        english.insert(Cp1252ToUtf8(entry.Key));
    }
    for (const std::string& key : german) {
        EXPECT_TRUE(english.contains(key)) << key << " is missing in Gelmira-EN.txt";
    }
    for (const std::string& key : english) {
        EXPECT_TRUE(german.contains(key)) << key << " is missing in Gelmira-DE.txt";
    }
}

TEST(HelpPages, AreShippedBesideTheProgram) {
    for (const char* page : {"Gelmira-DE.html", "Gelmira-EN.html", "RAVADARIZAREDERAVI.html"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(RuntimeDir / page)) << page;
    }
}

// The help window follows links between the shipped pages only; a link to a missing page
// or anchor leaves the reader on an empty page.
TEST(HelpPages, EveryLinkReachesAShippedPageAndAnchor) {
    for (const auto& entry : std::filesystem::directory_iterator(RuntimeDir)) {
        if (entry.path().extension() != ".html") {
            continue;
        }
        const std::string page = ReadBytes(entry.path());
        const std::string name = entry.path().filename().string();
        const std::string_view attribute = "href=\"";
        for (std::size_t at = page.find(attribute); at != std::string::npos;
             at = page.find(attribute, at + 1)) {
            const std::size_t start = at + attribute.size();
            const std::string link = page.substr(start, page.find('"', start) - start);
            const std::size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const std::string target = file.empty() ? name : file;
            ASSERT_TRUE(file.find(':') == std::string::npos && file.find('/') == std::string::npos)
                << name << " links outside the help: " << link;
            ASSERT_TRUE(std::filesystem::is_regular_file(RuntimeDir / target))
                << name << " links to the missing page " << link;
            if (hash != std::string::npos) {
                const std::string anchor = "name=\"" + link.substr(hash + 1) + "\"";
                EXPECT_NE(ReadBytes(RuntimeDir / target).find(anchor), std::string::npos)
                    << name << " links to the missing anchor " << link;
            }
        }
    }
}

}  // namespace
}  // namespace gelmira
