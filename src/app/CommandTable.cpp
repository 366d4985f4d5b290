/*
 * Describes every menu command in one constant table and every tool mode in a second, and answers
 * lookups on both. Each CommandList row gives the command's name, its menu text with '&' before
 * the mnemonic, its menu, a key letter or 0, the rule for when it is enabled, its kind of check
 * mark, the tool mode it belongs to, and a hint of two parts split at '|'. ModeList is read by a
 * Tool's number and leads from a mode back to the command that carries its check mark, its tool
 * button and its cursor number. Both tables are constant, so the pointers and the span handed out
 * stay valid for the whole run.
 */
#include "app/CommandTable.h"

#include <algorithm>
#include <array>

namespace gelmira {

namespace {

using enum Enabling;
using enum Tool;
// Tool and CheckMark both have a member None, so these names keep the two apart in the table; the
// bare Always, Doc, AnalyseZeigen and the like come from the using-enum lines. Toggle is used by
// ZoomInAll and the Option commands. Program is used by the tool commands and the two language
// commands. A command can belong to a mode without carrying its mark: SpotSuchen has NoMark with
// the tool AnalyseZeigen, and the AnalyseZeigen row has Program.
constexpr Tool NoTool = Tool::None;
constexpr CheckMark NoMark = CheckMark::None;
constexpr CheckMark Toggle = CheckMark::Toggle;
constexpr CheckMark Program = CheckMark::Program;

// clang-format off
constexpr CommandInfo CommandList[] = {
    {"Oeffnen", "Bild &öffnen", "Datei", 0, NotSet, NoMark, NoTool, "Öffnen|Öffnet ein BMP-File"},
    {"DateiSichern", "Bild &sichern", "Datei", 0, DocNotSet, NoMark, NoTool, "Sichern|Sichert das aktive Bild mit seiner Analyse"},
    {"DateiAlleSichern", "&Alle Bilder sichern", "Datei", 0, DocNotSet, NoMark, NoTool, "Alle sichern|Sichert alle geöffneten Bilder mit ihrer Analyse"},
    {"BMPSichern", "BMP Sichern", "Datei", 0, DocNotSet, NoMark, NoTool, "BMP sichern|Sichert das aktive Bild unter einem neuen Namen"},
    {"MAPSichern", "MAP Sichern", "Datei", 0, DocNotSet, NoMark, NoTool, "MAP sichern|Exportiert das aktive Bild als Image-Map mit Spotliste"},
    {"WMFSichern", "WMF Sichern", "Datei", 0, DocNotSet, NoMark, NoTool, "WMF sichern|Exportiert das aktive Bild als Metafile"},
    {"NeuesMatchset", "Neues Matchset", "Datei", 0, Always, NoMark, NoTool, "Neues Matchset|Legt ein neues Matchset an"},
    {"MatchsetOeffnen", "Matchset öffnen", "Datei", 0, Always, NoMark, NoTool, "Matchset öffnen|Öffnet ein Matchset mit seinen Bildern"},
    {"MatchsetSichern", "Matchset sichern", "Datei", 0, Set, NoMark, NoTool, "Matchset sichern|Sichert das Matchset und seine Bilder"},
    {"MatchsetSichernUnter", "Matchset sichern unter", "Datei", 0, Set, NoMark, NoTool, "Matchset sichern unter|Sichert das Matchset unter einem neuen Namen"},
    {"MatchsetSchliessen", "Matchset schließen", "Datei", 0, Set, NoMark, NoTool, "Matchset schließen|Schließt das Matchset und seine Bilder"},
    {"BildHinzufuegen", "Bild hinzufügen", "Datei", 0, Set, NoMark, NoTool, "Bild hinzufügen|Fügt dem Matchset ein Bild hinzu"},
    {"BildInfo", "Bildinfo...", "Datei", 0, Doc, NoMark, NoTool, "Bildinfo|Zeigt Größe, Daten und Analyse des aktiven Bildes"},
    {"BildAttribute", "Bildattribute...", "Datei", 0, Doc, NoMark, NoTool, "Bildattribute|Zeigt und ändert die Attribute des aktiven Bildes"},
    {"Scannen", "Scannen...", "Datei", 0, Twain, NoMark, NoTool, "Scannen|Scannt ein Gel ein"},
    {"QuelleWaehlen", "Quelle wählen...", "Datei", 0, Twain, NoMark, NoTool, "Quelle wählen|Wählt den Scanner"},
    {"Kalibrieren", "Kalibrieren...", "Datei", 0, Twain, NoMark, NoTool, "Kalibrieren|Kalibriert den Scanner"},
    {"ListeDrucken", "Liste drucken", "Datei", 0, Doc, NoMark, NoTool, "Liste drucken|Druckt die Spotliste des aktiven Bildes"},
    {"ListeVonMarkierten", "Liste markierter Spots drucken", "Datei", 0, Doc, NoMark, NoTool, "Markierte drucken|Druckt die Liste der zum Druck markierten Spots"},
    {"BildDrucken", "Bild drucken...", "Datei", 'P', Doc, NoMark, NoTool, "Bild drucken|Druckt das aktive Bild"},
    {"GraphenDrucken", "&Graphen drucken", "Datei", 0, DocAndSet, NoMark, NoTool, "Graphen drucken|Druckt die Spotgraphen des Matchsets"},
    {"DruckerEinrichten", "Drucker einrichten", "Datei", 0, Always, NoMark, NoTool, "Drucker einrichten|Wählt den Drucker und richtet ihn ein"},
    {"Beenden", "&Beenden", "Datei", 0, Always, NoMark, NoTool, "Beenden|Beendet Gelmira"},
    {"Undo", "Rückgängig", "Bearbeiten", 0, Doc, NoMark, NoTool, "Rückgängig|Macht die letzte Änderung der Spots rückgängig"},
    {"Kopieren", "Kopieren", "Bearbeiten", 0, Doc, NoMark, NoTool, "Kopieren|Kopiert das Bild in die Zwischenablage"},
    {"Drehen180", "&Drehen 180°", "Bearbeiten", 0, Doc, NoMark, NoTool, "Drehen 180°|Dreht das Bild um 180°"},
    {"Drehen90imUZS", "Drehen 90° &im UZS", "Bearbeiten", 0, Doc, NoMark, NoTool, "Drehen 90° im UZS|Dreht das Bild um 90° im Uhrzeigersinn"},
    {"Drehen90gegenUZS", "Drehen 90° &gegen UZS", "Bearbeiten", 0, Doc, NoMark, NoTool, "Drehen 90° gegen UZS|Dreht das Bild um 90° gegen den Uhrzeigersinn"},
    {"HorizontalSpiegeln", "&Horizontal spiegeln", "Bearbeiten", 0, Doc, NoMark, NoTool, "Horizontal spiegeln|Spiegelt das Bild horizontal"},
    {"VertikalSpiegeln", "&Vertikal spiegeln", "Bearbeiten", 0, Doc, NoMark, NoTool, "Vertikal spiegeln|Spiegelt das Bild vertikal"},
    {"HintergrundEntfernen", "&Hintergrund Entfernen", "Bearbeiten", 0, Doc, NoMark, NoTool, "Hintergrund entfernen|Entfernt den Hintergrund des Bildes"},
    {"ZoomIn", "Vergrößern", "Ansicht", 'R', Doc, NoMark, NoTool, "Vergrößern|Vergrößert die Ansicht"},
    {"ZoomNormal", "Originalgröße", "Ansicht", 'T', Doc, NoMark, NoTool, "Originalgröße|Zeigt das Bild in Originalgröße"},
    {"ZoomOut", "Verkleinern", "Ansicht", 'Z', Doc, NoMark, NoTool, "Verkleinern|Verkleinert die Ansicht"},
    {"KontrastErhoehen", "Kontrast erhöhen", "Ansicht", 'F', Doc, NoMark, NoTool, "Kontrast erhöhen|Erhöht den Kontrast der Anzeige"},
    {"KontrastNormal", "Kontrast normal", "Ansicht", 'G', Doc, NoMark, NoTool, "Kontrast normal|Zeigt das Bild mit normalem Kontrast"},
    {"KontrastVerringern", "Kontrast verringern", "Ansicht", 'H', Doc, NoMark, NoTool, "Kontrast verringern|Verringert den Kontrast der Anzeige"},
    {"HellErhoehen", "Helligkeit erhoehen", "Ansicht", 'V', Doc, NoMark, NoTool, "Helligkeit erhöhen|Erhöht die Helligkeit der Anzeige"},
    {"HellNormal", "Helligkeit normal", "Ansicht", 'B', Doc, NoMark, NoTool, "Helligkeit normal|Zeigt das Bild mit normaler Helligkeit"},
    {"HellVerringern", "Helligkeit verringern", "Ansicht", 'N', Doc, NoMark, NoTool, "Helligkeit verringern|Verringert die Helligkeit der Anzeige"},
    {"Quantisierung", "&Quantisierung...", "Analyse", 0, Doc, NoMark, NoTool, "Quantisierung|Findet und vermisst die Spots des aktiven Bildes"},
    {"AnalyseZeigen", "Spotdaten &zeigen", "Analyse", 0, Doc, Program, AnalyseZeigen, "Spotdaten zeigen|Zeigt die Daten des angeklickten Spots"},
    {"SpotSuchen", "Spot &suchen", "Analyse", 0, Doc, NoMark, AnalyseZeigen, "Spot suchen|Sucht einen Spot nach seiner Nummer"},
    {"Intensitaetsprofil", "&Intensitätsprofil", "Analyse", 0, Doc, Program, Intensitaetsprofil, "Intensitätsprofil|Zeigt das Intensitätsprofil entlang einer Linie"},
    {"ShrinkAndGrow", "Shrink and &grow", "Analyse", 0, Doc, NoMark, NoTool, "Shrink and grow|Findet die Spots durch Schrumpfen und Wachsen"},
    {"EditTrennen", "&Trennen", "Edit", 0, Doc, Program, EditTrennen, "Trennen|Trennt einen Spot entlang einer gezogenen Linie"},
    {"EditVerbind", "&Verbinden", "Edit", 0, Doc, Program, EditVerbind, "Verbinden|Verbindet zwei Spots zu einem"},
    {"EditNeu", "&Hinzufügen", "Edit", 0, Doc, Program, EditNeu, "Hinzufügen|Fügt einen umfahrenen Spot hinzu"},
    {"EditLoeschen", "&Löschen", "Edit", 0, Doc, Program, EditLoeschen, "Löschen|Löscht den angeklickten Spot"},
    {"EditZauber", "Zauberstab", "Edit", 0, Doc, Program, EditZauber, "Zauberstab|Fügt einen Spot mit dem Zauberstab hinzu"},
    {"BereichLoeschen", "&Bereich löschen", "Edit", 0, Doc, Program, BereichLoeschen, "Bereich löschen|Löscht alle Spots in einem umfahrenen Bereich"},
    {"MarkGesaettigte", "Gesättigter Spots", "Edit", 0, Doc, Program, MarkGesaettigte, "Gesättigte markieren|Markiert gesättigte Spots"},
    {"MarkDruck", "Zum Druck", "Edit", 0, Doc, Program, MarkDruck, "Zum Druck markieren|Markiert Spots für den Druck"},
    {"MarkEichspots", "Von Eichspots", "Edit", 0, Doc, Program, MarkEichspots, "Eichspots markieren|Markiert Eichspots"},
    // "&&" shows one ampersand instead of making the blank after it a mnemonic.
    {"MarkPiMol", "Pi && Mol Spots", "Edit", 0, Doc, Program, MarkPiMol, "pI/MW markieren|Markiert Spots mit bekanntem pI und Molekulargewicht"},
    {"DelGesaettigte", "Gesättigte Spots", "Edit", 0, Doc, NoMark, NoTool, "Gesättigte löschen|Löscht alle Markierungen gesättigter Spots"},
    {"DelDruck", "Zum Druck", "Edit", 0, Doc, NoMark, NoTool, "Druckmarkierungen löschen|Löscht alle Markierungen für den Druck"},
    {"DelEichspots", "Eichspots", "Edit", 0, Doc, NoMark, NoTool, "Eichspots löschen|Löscht alle Markierungen von Eichspots"},
    {"DelPiMol", "Pi && Mol Spots", "Edit", 0, Doc, NoMark, NoTool, "pI/MW löschen|Löscht alle pI/MW-Markierungen"},
    {"ZoomInAll", "&Zoomen in allen Bildern", "Matching", 0, Set, Toggle, NoTool, "Zoomen in allen Bildern|Vergrößert und verkleinert alle Bilder des Matchsets gemeinsam"},
    {"LandmarksSetzen", "&Landmarks setzen", "Matching", 0, Set, Program, LandmarksSetzen, "Landmarks setzen|Setzt Landmarks auf den Gelen"},
    {"SpotsAusschliessen", "&Spots ausschließen", "Matching", 0, Set, Program, SpotsAusschliessen, "Spots ausschließen|Schließt Spots vom Matching aus"},
    {"ManuellesMatching", "&Manuelles Matching", "Matching", 0, Set, Program, ManuellesMatching, "Manuelles Matching|Ordnet Spots von Hand zu"},
    {"Spotgraphen", "S&potgraphen", "Matching", 0, Set, Program, Spotgraphen, "Spotgraphen|Zeigt die Intensität eines Spots in allen Gelen"},
    {"AutomatischesMatching", "&Automatisches Matching", "Matching", 0, Set, NoMark, NoTool, "Automatisches Matching|Ordnet die Spots aller Gele anhand der Landmarks zu"},
    {"MatchingLoeschen", "Matching &löschen", "Matching", 0, Set, NoMark, NoTool, "Matching löschen|Löscht alle Zuordnungen des Matchsets"},
    {"SymbolleisteDatei", "Symbolleiste &Datei", "Option", 0, Always, Toggle, NoTool, "Symbolleiste Datei|Zeigt oder verbirgt die Symbolleiste Datei"},
    {"SymbolleisteEdit", "Symbolleiste &Edit", "Option", 0, Always, Toggle, NoTool, "Symbolleiste Edit|Zeigt oder verbirgt die Symbolleiste Edit"},
    {"SymbolleisteZoom", "Symbolleiste &Zoom", "Option", 0, Always, Toggle, NoTool, "Symbolleiste Zoom|Zeigt oder verbirgt die Symbolleiste Zoom"},
    {"SymbolleisteAnsicht", "Symbolleiste &Ansicht", "Option", 0, Always, Toggle, NoTool, "Symbolleiste Ansicht|Zeigt oder verbirgt die Symbolleiste Ansicht"},
    {"Statuszeile", "&Statuszeile", "Option", 0, Always, Toggle, NoTool, "Statuszeile|Zeigt oder verbirgt die Statuszeile"},
    {"Durchlicht", "Mit &Durchlicht scannen", "Option", 0, Always, Toggle, NoTool, "Durchlicht|Scannt mit Durchlicht"},
    {"AutoContrast", "Automatischer &Kontrast", "Option", 0, Always, Toggle, NoTool, "Automatischer Kontrast|Stellt den Kontrast beim Scannen selbst ein"},
    {"AutoBright", "Automatische &Helligkeit", "Option", 0, Always, Toggle, NoTool, "Automatische Helligkeit|Stellt die Helligkeit beim Scannen selbst ein"},
    {"WindowCascade", "Über&lappend", "Fenster", 0, Doc, NoMark, NoTool, "Überlappend|Ordnet die Fenster überlappend an"},
    {"WindowTileHorizontal", "Ü&bereinander", "Fenster", 0, Doc, NoMark, NoTool, "Übereinander|Ordnet die Fenster übereinander an"},
    {"WindowTileVertical", "&Nebeneinander", "Fenster", 0, Doc, NoMark, NoTool, "Nebeneinander|Ordnet die Fenster nebeneinander an"},
    {"WindowArrange", "Symbole an&ordnen", "Fenster", 0, Doc, NoMark, NoTool, "Symbole anordnen|Ordnet die minimierten Fenster an"},
    {"WindowClose", "S&chließen", "Fenster", 0, Doc, NoMark, NoTool, "Schließen|Schließt das aktive Fenster"},
    {"WindowMinimizeAll", "Alle mi&nimieren", "Fenster", 0, Doc, NoMark, NoTool, "Alle minimieren|Minimiert alle Fenster"},
    {"Deutsch", "Deutsch", "Language", 0, Always, Program, NoTool, "Deutsch|Zeigt alle Texte auf Deutsch"},
    {"Englisch", "Englisch", "Language", 0, Always, Program, NoTool, "Englisch|Zeigt alle Texte auf Englisch"},
};
// clang-format on

// Tool modes by number, None first: the command that carries the check mark, the pressed
// tool button and the cursor. AnalyseZeigen is also chosen by opening an image and by
// "Spot suchen", LandmarksSetzen by a new matchset; the check mark stays with the mode's
// own command.
struct ModeInfo {
    // The CommandList name of the command that carries the mode's check mark; nullptr for None.
    const char* Command;
    // nullptr for modes without a tool button, such as BereichLoeschen, the four marking modes and
    // the matching modes.
    const char* ToolButton;
    // Modes may share a number: EditLoeschen, BereichLoeschen and EditZauber all use 2. The value
    // is -1 for None, LandmarksSetzen, ManuellesMatching and Spotgraphen, and CursorOfMode also
    // returns -1 for a mode beyond LastTool.
    int Cursor;
};

// Rows are read by the Tool's number, so their order must follow Tool's, with None at 0. A Tool up
// to LastTool with no row here is value-initialised: it gets null names and cursor 0, without any
// compile error.
constexpr std::array<ModeInfo, static_cast<std::size_t>(LastTool) + 1> ModeList = {{
    {nullptr, nullptr, -1},
    {"AnalyseZeigen", "SpeedZeigen", 1},
    {"EditLoeschen", "SpeedLoeschen", 2},
    {"BereichLoeschen", nullptr, 2},
    {"EditVerbind", "SpeedVerbind", 3},
    {"EditTrennen", "SpeedTrennen", 4},
    {"EditNeu", "SpeedNeu", 5},
    {"Intensitaetsprofil", "SpeedIntensitaetsprofil", 6},
    {"MarkGesaettigte", nullptr, 7},
    {"MarkDruck", nullptr, 8},
    {"MarkEichspots", nullptr, 9},
    {"MarkPiMol", nullptr, 10},
    {"LandmarksSetzen", nullptr, -1},
    {"SpotsAusschliessen", nullptr, 0},
    {"ManuellesMatching", nullptr, -1},
    {"Spotgraphen", nullptr, -1},
    {"EditZauber", "SpeedZauber", 2},
}};

}  // namespace

std::span<const CommandInfo> Commands() {
    // The span views the static array in table order, which is also the order of the commands
    // within each menu.
    return CommandList;
}

// A linear search that compares name texts exactly and returns a pointer into the table to the
// first match, or nullptr when no command has that name.
const CommandInfo* FindCommand(std::string_view name) {
    const auto* found = std::find_if(std::begin(CommandList), std::end(CommandList),
                                     [name](const CommandInfo& c) { return c.Name == name; });
    return found == std::end(CommandList) ? nullptr : found;
}

// The rules combine three facts: whether a gel is open, whether a matchset is open, and whether
// scanning is available. With a gel and a matchset both open, DocNotSet (saving a single image) is
// off while DocAndSet (Graphen drucken) is on. Twain looks only at the third fact.
bool IsEnabled(Enabling rule, bool docOpen, bool matchsetOpen, bool twain) {
    switch (rule) {
        case Always:
            return true;
        case Doc:
            return docOpen;
        case DocNotSet:
            return docOpen && !matchsetOpen;
        case NotSet:
            return !matchsetOpen;
        case Set:
            return matchsetOpen;
        case DocAndSet:
            return docOpen && matchsetOpen;
        case Twain:
            return twain;
    }
    // Reached only for a value outside the listed rules, for example one cast from a number; such
    // a rule enables nothing.
    return false;
}

const char* CommandOfMode(Tool mode) {
    // The bound check keeps the array index in range; a mode beyond LastTool names no command.
    return mode <= LastTool ? ModeList[static_cast<std::size_t>(mode)].Command : nullptr;
}

const char* ToolButtonOfMode(Tool mode) {
    // Same bound as CommandOfMode; modes without a tool button also give nullptr, so callers
    // cannot tell these two cases apart.
    return mode <= LastTool ? ModeList[static_cast<std::size_t>(mode)].ToolButton : nullptr;
}

int CursorOfMode(Tool mode) {
    return mode <= LastTool ? ModeList[static_cast<std::size_t>(mode)].Cursor : -1;
}

}  // namespace gelmira
