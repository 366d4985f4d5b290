// gelmira-cli match and matchinfo: a matchset made of gels and a list of landmarks, matched
// automatically and saved as "Matchset sichern unter" saves it; and what a matchset file
// holds.

#include <array>
#include <charconv>
#include <fstream>
#include <new>
#include <ostream>
#include <sstream>

#include "cli/Commands.h"
#include "document/GelDocument.h"
#include "matching/Calibration.h"
#include "matching/Landmarks.h"
#include "matching/MatchFile.h"
#include "matching/Matching.h"
#include "matching/MatchsetCommands.h"

namespace gelmira::cli {

namespace {

// Ties a word accepted by --capture to the round count that ends up in MatchOptions::Capture and
// is passed to AutomatischesMatching.
struct CaptureName {
    const char* Name;
    int32_t Rounds;
};

constexpr CaptureName Captures[] = {
    {"none", CaptureNone}, {"normal", CaptureNormal}, {"large", CaptureLarge}};

// Parsed match arguments. Capture starts at CaptureNormal, so leaving out --capture behaves as
// "--capture normal". Landmarks and Out stay empty until given, and ParseMatch requires both.
struct MatchOptions {
    int32_t Capture = CaptureNormal;
    std::string Landmarks;
    std::string Out;
    std::vector<std::string> Gels;
};

// Any argument not starting with "--" is taken as a gel, so a single-dash word such as "-x"
// becomes a gel path. After a bare "--", every argument is a gel. Each option takes the next
// argument as its value, whatever that argument looks like.
bool ParseMatch(const std::vector<std::string>& arguments, MatchOptions& options,
                std::ostream& err) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !argument.starts_with("--")) {
            options.Gels.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // An option given as the last argument has no value to take and ends parsing with a usage
        // error.
        if (i + 1 >= arguments.size()) {
            err << "gelmira-cli match: " << argument << " needs a value\n";
            return false;
        }
        const std::string& value = arguments[++i];
        if (argument == "--capture") {
            const CaptureName* found = nullptr;
            for (const CaptureName& capture : Captures) {
                // Checks every entry rather than stopping at the first match; with distinct names,
                // at most one can match.
                found = value == capture.Name ? &capture : found;
            }
            if (found == nullptr) {
                err << "gelmira-cli match: unknown capture " << value
                    << " (none, normal or large)\n";
                return false;
            }
            options.Capture = found->Rounds;
        } else if (argument == "--landmarks") {
            options.Landmarks = value;
        } else if (argument == "--out") {
            options.Out = value;
        } else {
            err << "gelmira-cli match: unknown option " << argument << '\n';
            return false;
        }
    }
    if (options.Landmarks.empty() || options.Out.empty()) {
        err << "gelmira-cli match: give --landmarks and --out\n";
        return false;
    }
    // At least two gels are needed, and at most MaxMatchImages.
    if (options.Gels.size() < 2 || options.Gels.size() > MaxMatchImages) {
        err << "gelmira-cli match: give two to ten gel images\n";
        return false;
    }
    return true;
}

// One accepted landmark. Line is the file line it came from, so later messages from
// ConfirmLandmark can point back at it.
struct LandmarkLine {
    int Line = 0;
    std::vector<int32_t> Spots;  // gel 1 first
};

// The landmark list: one line per landmark with the spot numbers of gels 1..n, separated by
// blanks; lines starting with "#" and empty lines are skipped. Mistakes are reported as
// "LIST:LINE: ..."; the result is false when there was one.
bool ReadLandmarks(const std::string& list, std::size_t gels, std::vector<LandmarkLine>& lines,
                   std::ostream& err) {
    std::ifstream file(list, std::ios::binary);
    if (!file) {
        err << list << ": cannot be read\n";
        return false;
    }
    bool sound = true;
    std::string text;
    // number counts every line read, skipped ones included, so a reported LIST:LINE is the real
    // line in the file.
    for (int number = 1; std::getline(file, text); ++number) {
        // Drops a trailing carriage return so that lists saved with CRLF endings parse the same as
        // LF ones.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        const std::size_t first = text.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is "#" are skipped. A "#" later in
        // a line is not special: it fails as a number and makes that line wrong.
        if (first == std::string::npos || text[first] == '#') {
            continue;
        }
        std::istringstream words(text);
        LandmarkLine line{number, {}};
        bool numbers = true;
        for (std::string word; words >> word;) {
            int32_t spot = 0;
            // The word must be entirely a decimal number. "3x" fails the end check, "-3" parses
            // but fails the 1..MaxSpots range, and from_chars does not accept "+3".
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), spot);
            if (error != std::errc{} || end != word.data() + word.size() || spot < 1 ||
                spot > MaxSpots) {
                numbers = false;
            }
            // Bad words are still pushed, so the count compared with gels is the number of words
            // on the line. The line is dropped anyway when numbers is false.
            line.Spots.push_back(spot);
        }
        // With three gels, "12 40 7" is kept, while "12 40" or "12 40 7 9" is reported and
        // skipped. Reading goes on, so every bad line is reported in one run.
        if (!numbers || line.Spots.size() != gels) {
            err << list << ':' << number << ": give " << gels
                << " spot numbers (1.." << MaxSpots << "), one for each gel\n";
            sound = false;
            continue;
        }
        lines.push_back(std::move(line));
    }
    return sound;
}

// The spots of every gel by status, over each gel's spots 1..SpotCounts.
std::array<int32_t, 5> StatusCounts(const MatchType& matchset) {
    std::array<int32_t, 5> counts{};
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        // Limits the loop to at most MaxSpots spots per gel, and to none for a negative count.
        const int32_t spots = std::clamp<int32_t>(matchset.SpotCounts[gel - 1], 0, MaxSpots);
        for (int32_t spot = 1; spot <= spots; ++spot) {
            const uint16_t status = matchset.Status(gel, spot);
            // Only status values 0..4 are counted; any other value is left out of every total.
            if (status < counts.size()) {
                ++counts[status];
            }
        }
    }
    return counts;
}

void PrintStatusCounts(const MatchType& matchset, std::ostream& out) {
    // Names[i] labels counts[i], giving "spots: unpaired N, excluded N, ..." in index order.
    static constexpr const char* Names[] = {"unpaired", "excluded", "unassigned", "landmark",
                                            "paired"};
    const std::array<int32_t, 5> counts = StatusCounts(matchset);
    out << "spots:";
    for (std::size_t status = 0; status < counts.size(); ++status) {
        out << (status == 0 ? " " : ", ") << Names[status] << ' ' << counts[status];
    }
    out << '\n';
}

int Match(const MatchOptions& options, const CliContext& context) {
    std::vector<LandmarkLine> landmarks;
    // The landmark list is read and checked before any gel is opened, and a bad list ends the
    // command as a usage error.
    if (!ReadLandmarks(options.Landmarks, options.Gels.size(), landmarks, context.Err)) {
        return ExitUsage;
    }
    CliUserInterface ui(context.Language, context.Err, options.Out);
    NoProgress progress;
    Workspace workspace;
    MatchsetCommands commands(workspace, ui, progress);
    // The first gel starts a new matchset and each further gel is added in argument order. So the
    // first number on every landmark line refers to the first gel given.
    if (commands.NeuesMatchset(options.Gels[0]) == nullptr) {
        return ExitFailed;
    }
    for (std::size_t i = 1; i < options.Gels.size(); ++i) {
        if (commands.BildHinzufuegen(options.Gels[i]) == nullptr) {
            return ExitFailed;
        }
    }
    MatchType& matchset = workspace.Matchset;
    int result = ExitOk;
    LineMessages lineMessages(context.Language, context.Err, options.Landmarks);
    // Every landmark is tried even after one fails. A failed one makes the exit code ExitFailed,
    // but matching and saving still go ahead.
    for (const LandmarkLine& line : landmarks) {
        // Sets the list line that ConfirmLandmark's messages are reported against.
        lineMessages.At(line.Line);
        if (!ConfirmLandmark(matchset, line.Spots, lineMessages)) {
            result = ExitFailed;
        }
    }
    // Saving happens only after AutomatischesMatching succeeds; if either fails, the command ends
    // without the summary.
    if (!AutomatischesMatching(matchset, options.Capture, ui, progress) ||
        !commands.MatchsetSichernUnter(options.Out)) {
        return ExitFailed;
    }
    context.Out << options.Out << ": " << matchset.ImageCount << " gels, " << matchset.RowCount
                << " rows, " << matchset.LandmarkCount << " landmarks\n";
    PrintStatusCounts(matchset, context.Out);
    // This can be ExitFailed even though the file was written, when a landmark was refused.
    return result;
}

}  // namespace

// Usage errors stop before anything is opened. Running out of memory anywhere in Match becomes the
// out-of-memory warning and ExitFailed instead of ending the program.
int RunMatch(const std::vector<std::string>& arguments, const CliContext& context) {
    MatchOptions options;
    if (!ParseMatch(arguments, options, context.Err)) {
        return ExitUsage;
    }
    try {
        return Match(options, context);
    } catch (const std::bad_alloc&) {
        CliUserInterface ui(context.Language, context.Err, options.Out);
        ui.Ask(Message::Text("Gelmira"), Message::Key(OutOfMemoryKey), Buttons::Ok,
               Icon::Warning);
        return ExitFailed;
    }
}

namespace {

// The expression table: one line per row that holds a spot, its number and then, for every
// gel, the normalised intensity of its spot in that row (empty for none), as the spot
// graphs plot them. The gels are opened with the matchset, for their spot tables.
int PrintExpressionTable(const std::string& file, const CliContext& context) {
    // Lines end in CRLF. The header line lists each gel's caption after "row", in gel order.
    CliUserInterface ui(context.Language, context.Err, file);
    NoProgress progress;
    Workspace workspace;
    MatchsetCommands commands(workspace, ui, progress);
    if (!commands.MatchsetOeffnen(file)) {
        return ExitFailed;
    }
    const MatchType& matchset = workspace.Matchset;
    Calibration calibration(matchset, ui);
    std::ostream& out = context.Out;
    out << "row";
    for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
        out << '\t' << matchset.Images[gel]->Caption;
    }
    out << "\r\n";
    for (int32_t row = 1; row <= matchset.RowCount; ++row) {
        std::string line = std::to_string(row);
        bool any = false;
        for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
            line += '\t';
            // A table item of 0 means the row has no spot in that gel, which leaves an empty field
            // between the tabs.
            if (const int32_t spot = matchset.Table.Item(row, gel); spot != 0) {
                any = true;
                char number[32];
                const auto [end, error] =
                    std::to_chars(number, number + sizeof(number), calibration.KalInten(gel, spot));
                // If to_chars fails, the field stays empty rather than holding partial text.
                line.append(number, error == std::errc{} ? end : number);
            }
        }
        // Rows without a spot in any gel are left out.
        if (any) {
            out << line << "\r\n";
        }
    }
    return ExitOk;
}

}  // namespace

int RunMatchInfo(const std::vector<std::string>& arguments, const CliContext& context) {
    // The accepted forms are "FILE" and "--table FILE". A lone "--table", or two names without
    // "--table", is a usage error.
    const bool table = !arguments.empty() && arguments[0] == "--table";
    if (arguments.size() != (table ? 2u : 1u)) {
        context.Err << "gelmira-cli matchinfo: give one matchset file\n";
        return ExitUsage;
    }
    const std::string& file = arguments.back();
    if (table) {
        return PrintExpressionTable(file, context);
    }
    CliUserInterface ui(context.Language, context.Err, file);
    auto matchset = std::make_unique<MatchType>();
    std::vector<std::string> gels;
    const MatchReadResult read = ReadMatchFile(file, *matchset, gels);
    // Missing, a wrong header and a refusal each end with ExitFailed; only Loaded goes on to
    // print.
    switch (read.Status) {
        case MatchReadStatus::Missing:
            context.Err << file << ": cannot be read\n";
            return ExitFailed;
        case MatchReadStatus::WrongHeader:
            ui.Ask(Message::Text("Gelmira"), Message::Key("MatchFileNichtGeöffnet"), Buttons::Ok,
                   Icon::Warning);
            return ExitFailed;
        case MatchReadStatus::Refused:
            ui.Ask(Message::Text("Gelmira"), Message::Key(read.Reason), Buttons::Ok,
                   Icon::Warning);
            return ExitFailed;
        case MatchReadStatus::Loaded:
            break;
    }
    // ImageCount is set from the gel names read, so the status counts and row loops below cover
    // each listed gel.
    matchset->ImageCount = static_cast<int32_t>(gels.size());
    std::ostream& out = context.Out;
    out << file << ": header " << MatchFileHeader().substr(1) << ", " << gels.size()
        << " gels, " << matchset->RowCount << " rows, " << matchset->LandmarkCount
        << " landmarks\n";
    for (std::size_t i = 0; i < gels.size(); ++i) {
        out << "gel " << i + 1 << '\t' << gels[i] << "\tspots " << matchset->SpotCounts[i]
            << '\n';
    }
    PrintStatusCounts(*matchset, out);
    // The rows that hold a spot: number, "L" for a landmark row, then one spot per gel.
    for (int32_t row = 1; row <= matchset->RowCount; ++row) {
        // A row is printed only when at least one gel has a nonzero spot in it.
        bool any = false;
        for (int32_t gel = 1; gel <= matchset->ImageCount; ++gel) {
            any = any || matchset->Table.Item(row, gel) != 0;
        }
        if (!any) {
            continue;
        }
        // Rows numbered up to LandmarkCount are marked "L", so landmark rows are taken to be the
        // first rows of the table.
        out << "row " << row << (row <= matchset->LandmarkCount ? " L" : "");
        for (int32_t gel = 1; gel <= matchset->ImageCount; ++gel) {
            out << '\t' << matchset->Table.Item(row, gel);
        }
        out << '\n';
    }
    return ExitOk;
}

}  // namespace gelmira::cli
