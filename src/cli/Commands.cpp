/*
 * Runs the gelmira-cli commands: RunCli picks an entry of CommandTable by the first argument,
 * answers help requests, loads the English language table and calls the entry's function with the
 * output stream, the error stream and the table. Commands open gels through OpenGel, whose
 * OpenMessages filter tells a failed open from a refused analysis. They report through
 * CliUserInterface, which writes each message as one line to the error stream and answers it
 * without asking. Per-image work is wrapped so that running out of memory fails only that image,
 * and any failed image sets ExitFailed while the rest still run.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <ostream>

#include "core/Dates.h"
#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "document/Measurements.h"
#include "document/SegFile.h"
#include "editing/Marks.h"

namespace gelmira::cli {

namespace {

// Looked for beside the executable and then in ../share/gelmira relative to it; see LoadEnglish.
constexpr const char* LanguageFile = "Gelmira-EN.txt";

// Message boxes break lines with CR LF or CR alone; a terminal wants LF.
std::string TerminalLines(std::string text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each CR becomes LF, and a CR LF pair collapses to one LF by skipping the LF after it:
        // "a\r\nb\rc" turns into "a\nb\nc". A lone LF is copied as it is.
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            lines += text[i];
        }
    }
    return lines;
}

// Passes every message on except the note that an image has no segmentation file yet, and
// remembers whether any was passed on.
class OpenMessages final : public UserInterface {
public:
    // The wrapped interface is held by reference and must outlive the filter; OpenGel keeps both
    // on its stack.
    explicit OpenMessages(UserInterface& ui) : ui_(ui) {}
    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override {
        // A message whose keys are exactly this one is swallowed and answered Ok, and it does not
        // count as shown.
        if (text.Keys() == std::vector<std::string>{"KannNichtGeöffnetWerden"}) {
            return Answer::Ok;
        }
        // Any other message marks the open as having reported something, which OpenGel reads as a
        // refused analysis.
        shown_ = true;
        return ui_.Ask(title, text, buttons, icon);
    }
    bool Shown() const { return shown_; }

private:
    UserInterface& ui_;
    bool shown_ = false;
};

// A day count as year-month-day, with the time of day when there is one. The fraction is
// the time of day also before 1899, where the count is negative.
std::string DateText(double date) {
    // trunc splits toward zero, so -1.25 gives day -1 and an absolute fraction of 0.25, i.e. 21600
    // seconds, printed as 06:00.
    const double days = std::trunc(date);
    const CivilDate day = CivilFromDate(days);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    const long seconds = std::lround(std::fabs(date - days) * 86400.0);
    // A zero fraction prints the date alone; a fraction that rounds up to a full 86400 seconds
    // would read 24:00, so it is dropped too.
    if (seconds == 0 || seconds >= 86400) {
        return text;
    }
    char time[16];
    // Hours and minutes only, with the seconds cut: half a day is 43200 s and prints as 12:00.
    std::snprintf(time, sizeof(time), " %02ld:%02ld", seconds / 3600, seconds / 60 % 60);
    return text + std::string(time);
}

}  // namespace

// Text pieces are copied; a key piece takes its translation, or the key itself when Lookup returns
// an empty string.
std::string CliUserInterface::Resolve(const Message& message) const {
    std::string text;
    for (const Message::Piece& piece : message.Pieces()) {
        if (!piece.IsKey) {
            text += piece.Value;
            continue;
        }
        const std::string looked = language_.Lookup(piece.Value);
        text += looked.empty() ? piece.Value : looked;
    }
    return text;
}

Answer CliUserInterface::Ask(const Message& title, const Message& text, Buttons buttons, Icon) {
    // The document's messages about a file start with "File " and its name.
    const auto& pieces = text.Pieces();
    // Messages that already name their file are headed by the resolved title; all others are
    // headed by the image being worked on, unless no image was given.
    const bool namesAFile =
        !pieces.empty() && !pieces[0].IsKey && pieces[0].Value.starts_with("File ");
    const std::string heading = namesAFile || image_.empty() ? Resolve(title) : image_;
    err_ << TerminalLines(heading) << ": " << TerminalLines(Resolve(text)) << '\n';
    // Nothing is asked at the terminal: Ok and OkCancel prompts are answered Ok and every other
    // button set Yes, so a question goes on as if confirmed.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

// Every image runs in turn whatever happened to earlier ones; the result stays ExitOk only when
// each call returned true.
int ForEachImage(std::span<const std::string> images, const CliContext& context,
                 const std::function<bool(const std::string& image)>& work) {
    int result = ExitOk;
    for (const std::string& image : images) {
        bool done = false;
        try {
            // done stays false when work throws bad_alloc, so the image counts as failed after the
            // warning.
            done = work(image);
        } catch (const std::bad_alloc&) {
            // Refuses this image like any other failure; the batch goes on.
            CliUserInterface ui(context.Language, context.Err, image);
            ui.Ask(Message::Text("Gelmira"), Message::Key(OutOfMemoryKey), Buttons::Ok,
                   Icon::Warning);
        }
        if (!done) {
            result = ExitFailed;
        }
    }
    return result;
}

void LoadEnglish(TStringHashtable& language) {
    std::error_code error;
    // The executable's own path is read from /proc/self/exe; when it cannot be read, the table is
    // left as it was.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return;
    }
    const auto directory = program.parent_path();
    // The first regular file found wins; the program's directory is tried before ../share/gelmira.
    for (const auto& candidate :
         {directory / LanguageFile, directory / ".." / "share" / "gelmira" / LanguageFile}) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            LoadLanguage(language, candidate.string());
            return;
        }
    }
}

OpenResult OpenGel(Workspace& workspace, const std::string& image, UserInterface& ui) {
    // OpenMessages sits between the document and ui, so the no-segmentation note is dropped and
    // any other message is counted.
    OpenMessages messages(ui);
    NoProgress progress;
    // A null document means the image itself could not be opened.
    if (workspace.Open(image, messages, progress) == nullptr) {
        return OpenResult::Failed;
    }
    // Any message that got through while opening a readable image refused its analysis.
    return messages.Shown() ? OpenResult::AnalysisRefused : OpenResult::Opened;
}

GelDocument* OpenGelToChange(Workspace& workspace, const std::string& image, UserInterface& ui,
                             std::ostream& report, const char* what) {
    // A refused analysis is reported here, with `what` naming the change that is skipped, and then
    // yields null just as Failed does.
    const OpenResult opened = OpenGel(workspace, image, ui);
    if (opened == OpenResult::AnalysisRefused) {
        report << image << ": " << what << ", its segmentation file is kept as it is\n";
    }
    // The newly opened gel is the last one in the workspace.
    return opened == OpenResult::Opened ? workspace.Gels().back() : nullptr;
}

namespace {

// One image of the info command: false when it or its analysis was refused.
bool InfoOfImage(const std::string& image, const CliContext& context) {
    CliUserInterface ui(context.Language, context.Err, image);
    NoProgress progress;
    Workspace workspace;
    const OpenResult opened = OpenGel(workspace, image, ui);
    if (opened == OpenResult::Failed) {
        return false;
    }
    // Opened and AnalysisRefused both leave a readable gel, so the information is printed either
    // way; the return value still fails a refused analysis.
    GelDocument& document = *workspace.Gels().back();
    // As the image information box does: the table is brought up to date only for
    // gels that were analysed.
    const bool analysed = document.QuantParams[RegionSet] != 0;
    // A nonzero RegionSet parameter counts as an analysed gel; only then are the changes computed,
    // so the counts printed below are current.
    if (analysed) {
        document.CalcChanges(progress);
    }
    context.Out << document.Caption << '\n'
                << "  Width      : " << document.ImgWidth() << " Pixel\n"
                << "  Height     : " << document.ImgHeight() << " Pixel\n"
                << "  Grey range : " << document.GreyMin << ".." << document.GreyMax << '\n'
                << "  Created    : " << DateText(document.CreationDate) << '\n'
                << "  Changed    : " << DateText(document.LastChange) << '\n'
                << "  Segmented  : " << (analysed ? "yes" : "no") << '\n'
                << "  Spots found: " << document.ExistingSpots() << '\n'
                << "  SpotCount  : " << document.SpotCount << '\n';
    if (analysed) {
        context.Out << "  Separation : " << document.QuantParams[SeparationParam] << '\n'
                    << "  Area param : " << document.QuantParams[AreaParam] << '\n';
    }
    return opened == OpenResult::Opened;
}

// Runs the work on one image; running out of memory refuses that image like any other
// failure, and the images after it are still processed.
template <typename Work>
bool ForImage(const std::string& image, const CliContext& context, Work work) {
    // The same guard as in ForEachImage, for callers that run their own loop or a single image.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        CliUserInterface ui(context.Language, context.Err, image);
        ui.Ask(Message::Text("Gelmira"), Message::Key(OutOfMemoryKey), Buttons::Ok,
               Icon::Warning);
        return false;
    }
}

int RunInfo(const std::vector<std::string>& images, const CliContext& context) {
    if (images.empty()) {
        context.Err << "gelmira-cli info: no image given\n";
        return ExitUsage;
    }
    int result = ExitOk;
    for (const std::string& image : images) {
        // Each image goes through ForImage; a failure sets the status, but the loop continues.
        if (!ForImage(image, context, [&] { return InfoOfImage(image, context); })) {
            result = ExitFailed;
        }
    }
    return result;
}

struct SpotsOptions {
    bool Marked = false;  // only the spots marked for print
    bool Marks = false;   // with the columns of the marks
    std::string Image;
};

// The options and exactly one image, in any order; after "--" every argument is a file.
bool ParseSpots(const std::vector<std::string>& arguments, SpotsOptions& options,
                std::ostream& err) {
    std::vector<std::string> images;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // An empty argument, a lone "-" and anything not starting with '-' are image names, as is
        // everything after "--".
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            images.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--marked") {
            options.Marked = true;
        } else if (argument == "--marks") {
            options.Marks = true;
        } else {
            err << "gelmira-cli spots: unknown option " << argument << '\n';
            return false;
        }
    }
    // No image, or two or more, is a usage error even when every option was valid.
    if (images.size() != 1) {
        err << "gelmira-cli spots: give exactly one image\n";
        return false;
    }
    options.Image = images[0];
    return true;
}

// The spot list for a terminal, with LF line ends: the lines of the .TXT file, of every
// spot or of those marked for print as the printed list of marked spots selects them, and
// with the marks as four more columns on request.
std::string SpotsText(const GelDocument& document, const SpotsOptions& options) {
    // The mark columns are added to the header only on request, so the default output matches the
    // lines of the .TXT file.
    std::string text = SpotListHeader;
    if (options.Marks) {
        text += "\tprint\tcalib\tmarker PI\tmarker Mol.Wgt.";
    }
    text += '\n';
    const TSpotTable& spots = document.Spots;
    const MarkerScale scale(document);
    // Spot numbers start at 1, and the loop never goes beyond MaxSpots even when SpotCount says
    // more.
    for (int spot = 1; spot <= std::min<int32_t>(document.SpotCount, MaxSpots); ++spot) {
        // An X of zero or less marks a number with no spot, which is skipped; with --marked, spots
        // without a print mark are skipped as well.
        if (spots.SpotX[spot] <= 0 ||
            (options.Marked && !HasMark(document, MarkKind::Print, spot))) {
            continue;
        }
        text += SpotListLine(document, scale, spot);
        if (options.Marks) {
            // The entered values with the decimals the pI dialog shows them with.
            text += '\t' + std::to_string(spots.SpotPrint[spot]) + '\t' +
                    std::to_string(spots.SpotCalib[spot]) + '\t' +
                    SpotListNumber(spots.SpotPI[spot], 3) + '\t' +
                    SpotListNumber(spots.SpotMW[spot], 3);
        }
        text += '\n';
    }
    return text;
}

int RunSpots(const std::vector<std::string>& arguments, const CliContext& context) {
    SpotsOptions options;
    if (!ParseSpots(arguments, options, context.Err)) {
        return ExitUsage;
    }
    const std::string& image = options.Image;
    // The spot list needs the analysis: AnalysisRefused fails the command just as Failed does.
    const bool listed = ForImage(image, context, [&] {
        CliUserInterface ui(context.Language, context.Err, image);
        Workspace workspace;
        if (OpenGel(workspace, image, ui) != OpenResult::Opened) {
            return false;
        }
        context.Out << SpotsText(*workspace.Gels().back(), options);
        return true;
    });
    // There is only one image, so the exit status is that image's result.
    return listed ? ExitOk : ExitFailed;
}

int RunDemo(const std::vector<std::string>& arguments, const CliContext& context) {
    // Exactly one path is required; the demo gel is built in memory and only then written.
    if (arguments.size() != 1) {
        context.Err << "gelmira-cli demo: give exactly one file to write\n";
        return ExitUsage;
    }
    const std::string& path = arguments[0];
    const TByteArray gel = MakeDemoGel();
    if (!SaveBmp(path, gel)) {
        CliUserInterface ui(context.Language, context.Err, path);
        // The text starts with "File " so that CliUserInterface heads the line with the resolved
        // title "Info" instead of the path, which the message already contains.
        ui.Ask(Message::Text("Info"),
               Message::Text("File " + path + " ").AddKey("KannNichtErstelltWerden"), Buttons::Ok,
               Icon::Information);
        return ExitFailed;
    }
    context.Out << path << ": " << gel.Width << " x " << gel.Height << " demo gel written\n";
    return ExitOk;
}

int RunQuantify(const std::vector<std::string>& arguments, const CliContext& context) {
    QuantifyOptions options;
    // A parse error returns ExitUsage, which makes RunCli print the command's usage after the
    // error.
    if (!ParseQuantify(arguments, options, context.Err)) {
        return ExitUsage;
    }
    return Quantify(options, context);
}

// Each entry holds the name, the argument synopsis, the one-line summary for the command list, the
// description and option text for COMMAND --help, and the function RunCli calls; the table order
// is the order of the usage listing.
constexpr Command CommandTable[] = {
    {"quantify", "[--separation N] [--area N] [--streak] [-j N] IMAGE.bmp...",
     "detect the spots of each gel image and save its analysis",
     "Detects the spots of each gel image as \"Analyse\" > \"Quantisierung\" of the program\n"
     "does, and saves image, segmentation file (.SEG) and spot list (.TXT) together: all\n"
     "three are replaced, or none of them. An image whose segmentation file is damaged is\n"
     "not quantified, so that the file can still be rescued.\n",
     "  --separation N   separation parameter, 1..1000 (default 12)\n"
     "  --area N         area parameter, 1..1000 (default 12)\n"
     "  --streak         remove streaks before the segmentation\n"
     "  -j N             work on N images at a time, 1..64 (default 1)\n",
     RunQuantify},
    {"shrinkgrow", "[--threads N] IMAGE.bmp...",
     "detect the spots of each gel image by fitting a spot model (shrink and grow)",
     "Detects the spots of each gel image as \"Analyse\" > \"Shrink and grow\" of the program\n"
     "does: a flat-topped spot model is fitted at the dark pixels, good fits that are no\n"
     "duplicates and no streaks become spots, at most 1500 of them, counted from the top.\n"
     "The new analysis replaces the old one; image, segmentation file (.SEG) and spot list\n"
     "(.TXT) are saved together: all three are replaced, or none of them. An image whose\n"
     "segmentation file is damaged is not analysed, so that the file can still be rescued.\n",
     "  --threads N      fit on N threads, 1..64 (default: one per processor); the spots\n"
     "                   are the same with any number\n",
     RunShrinkGrow},
    {"info", "IMAGE.bmp...", "show size, grey range, dates and analysis of each gel image",
     "Shows size, grey range, dates, detection parameters and spot counts of each gel image.\n",
     "", RunInfo},
    {"spots", "[--marked] [--marks] IMAGE.bmp", "print the spot list of a gel image",
     "Prints the spot list of a gel image: the columns of its .TXT file, one spot a line,\n"
     "with LF line ends.\n",
     "  --marked         only the spots marked for print (\"Zum Druck\"), as the printed\n"
     "                   list of marked spots has them\n"
     "  --marks          four more columns: print and calib, the print and calibration\n"
     "                   marks (0 or 1); marker PI and marker Mol.Wgt., the values entered\n"
     "                   for marker spots (0 for none), with 3 decimals and a decimal comma\n",
     RunSpots},
    {"demo", "OUT.bmp", "write a synthetic demo gel",
     "Writes a synthetic demo gel of 600 x 500 pixels to OUT.bmp.\n", "", RunDemo},
    {"rotate", "{180|cw|ccw|mirror-h|mirror-v} IMAGE.bmp...",
     "turn or mirror each gel image together with its analysis",
     "Turns or mirrors each gel image together with its analysis, as the commands of the\n"
     "\"Bearbeiten\" menu do, and saves image, segmentation file (.SEG) and spot list (.TXT)\n"
     "together: all three are replaced, or none of them. An image whose segmentation file\n"
     "is damaged is not turned, so that the file can still be rescued.\n"
     "  180        turn by 180 degrees\n"
     "  cw         turn by 90 degrees clockwise (\"Drehen 90 Grad im UZS\")\n"
     "  ccw        turn by 90 degrees counter-clockwise\n"
     "  mirror-h   exchange left and right (\"Horizontal spiegeln\")\n"
     "  mirror-v   exchange top and bottom (\"Vertikal spiegeln\")\n",
     "", RunRotate},
    {"background", "IMAGE.bmp...", "remove the background of each gel image",
     "Removes the background of each gel image as \"Bearbeiten\" > \"Hintergrund Entfernen\"\n"
     "of the program does: a smooth background estimated from the lightest points of the gel\n"
     "is taken away and the contrast stretched over the whole grey range, so that the\n"
     "background becomes white and the darkest spot pixel black. The image itself changes;\n"
     "its analysis stays as it is. Image, segmentation file (.SEG) and spot list (.TXT) are\n"
     "saved together: all three are replaced, or none of them. An image without light\n"
     "background points (flat, or dark everywhere) is left as it was and reported, and so\n"
     "is an image whose segmentation file is damaged, so that the file can still be rescued.\n",
     "", RunBackground},
    {"edit", "IMAGE.bmp EDITS.txt", "apply a list of hand corrections to a gel image",
     "Applies the tool actions of EDITS.txt to the gel image as the clicks of its window\n"
     "would, in order, and saves image, segmentation file (.SEG) and spot list (.TXT)\n"
     "together. One action a line; \"#\" starts a comment. Coordinates are pixels counted\n"
     "from 0, x from the left and y from the top, in the image as it is at that line:\n"
     "  delete X Y                      delete the spot under the pixel\n"
     "  wand X Y                        the magic wand on the pixel\n"
     "  area X1 Y1 X2 Y2 ...            delete the spots the polygon touches\n"
     "  join X1 Y1 X2 Y2 ...            join the two spots the polygon touches\n"
     "  split X1 Y1 X2 Y2 ...           split a spot along the line\n"
     "  add X1 Y1 X2 Y2 ...             add the polygon as a new spot\n"
     "  undo                            take back the last edit\n"
     "  rotate 180|cw|ccw|mirror-h|mirror-v\n"
     "                                  turn or mirror as the rotate command does\n"
     "The points of a polygon are its clicks, closed by a double-click. The list is checked\n"
     "first: a malformed line (unknown action, odd number of coordinates, a pixel outside\n"
     "the image) is reported as EDITS.txt:LINE and nothing is done. An action a tool refuses\n"
     "is reported as EDITS.txt:LINE with the tool's message and changes nothing; the other\n"
     "actions still run, the gel is saved, and the exit status is 1.\n",
     "", RunEdit},
    {"match", "--landmarks LANDMARKS.txt --out SET.mat GEL.bmp...",
     "match the spots of gels automatically and save them as a matchset",
     "Makes a new matchset of the gels (two to ten, with their analyses) in the order given,\n"
     "confirms the landmarks of LANDMARKS.txt, matches the spots automatically and saves the\n"
     "matchset as \"Matchset sichern unter\" does: SET.mat, its intensity table SET.TXT and\n"
     "every gel, into the folder of SET.mat under its own name. LANDMARKS.txt has one line\n"
     "per landmark with the spot numbers of gels 1..n separated by blanks; lines starting\n"
     "with \"#\" are comments. A spot that is already in a row is refused as a landmark and\n"
     "reported with its line; at least three landmarks are needed. Prints the rows,\n"
     "landmarks and the spots by match status.\n",
     "  --capture none|normal|large  how far the gels may lie apart (default normal)\n"
     "  --landmarks FILE             the landmark list\n"
     "  --out SET.mat                the matchset file to write\n",
     RunMatch},
    {"matchinfo", "[--table] SET.mat", "show what a matchset file holds",
     "Checks the matchset file and prints its gels with their spot counts, the number of\n"
     "rows and landmarks, the spots by match status and every row that holds a spot (\"L\"\n"
     "marks the landmark rows; one spot number per gel, 0 for none).\n"
     "With --table it opens the matchset with its gels instead and prints the expression\n"
     "table for statistics programs: a heading line with the gels' files, then for every\n"
     "row that holds a spot its number and, per gel, the spot's intensity normalised to\n"
     "gel 1 by the landmarks (the bars of the spot graphs), with a decimal point; a gel\n"
     "without a spot in the row leaves its field empty. Tab-separated, CR LF.\n",
     "  --table                      print the expression table\n", RunMatchInfo},
};

// Appended to both the general and the per-command usage.
constexpr const char* ExitStatusText =
    "Exit status: 0 on success, 1 when a file could not be read, was refused or could\n"
    "not be written (the other images are still processed), 2 on a usage error.\n";

// A linear search by exact name; null for an unknown name.
const Command* FindCommand(const std::string& name) {
    for (const Command& command : CommandTable) {
        if (name == command.Name) {
            return &command;
        }
    }
    return nullptr;
}

bool IsHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// "--help" among a command's options; after "--" it would be a file name.
bool AsksForHelp(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            return false;
        }
        if (IsHelp(argument)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::span<const Command> Commands() {
    return CommandTable;
}

// Lists every command with its synopsis and summary; RunCli sends the list to err on usage errors
// and to out when help is asked for.
void PrintUsage(std::ostream& out) {
    out << "Usage: gelmira-cli COMMAND [ARGUMENTS]\n"
           "       gelmira-cli COMMAND --help\n"
           "\n"
           "Commands:\n";
    for (const Command& command : CommandTable) {
        out << "  " << command.Name << ' ' << command.Arguments << "\n      " << command.Summary
            << '\n';
    }
    out << "  --help\n      show this text; COMMAND --help shows the usage of one command\n"
           "\n"
        << ExitStatusText;
}

// The options text already ends each of its lines with a newline; a command without options prints
// only the --help line.
void PrintCommandUsage(const Command& command, std::ostream& out) {
    out << "Usage: gelmira-cli " << command.Name << ' ' << command.Arguments << "\n\n"
        << command.Description << "\nOptions:\n"
        << command.Options << "  --help           show this text\n\n"
        << ExitStatusText;
}

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // No arguments at all is a usage error: the overview goes to err and the result is ExitUsage.
    if (arguments.empty()) {
        PrintUsage(err);
        return ExitUsage;
    }
    const std::string& name = arguments[0];
    // With help, --help or -h first and exactly one known command after it, that command's usage
    // is printed, otherwise the overview: "help spots" shows the spots usage, while "help spots x"
    // or "help nope" shows the overview. Both cases end with ExitOk.
    if (IsHelp(name) || name == "help") {
        if (arguments.size() == 2 && FindCommand(arguments[1]) != nullptr) {
            PrintCommandUsage(*FindCommand(arguments[1]), out);
        } else {
            PrintUsage(out);
        }
        return ExitOk;
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) {
        err << "gelmira-cli: unknown command " << name << "\n\n";
        PrintUsage(err);
        return ExitUsage;
    }
    // The command sees its arguments without its own name.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Help is checked before the language table is loaded and before the command parses anything,
    // so "spots --help a b" prints the usage instead of rejecting two images.
    if (AsksForHelp(rest)) {
        PrintCommandUsage(*command, out);
        return ExitOk;
    }
    TStringHashtable language;
    // Loaded for each run; when no language file is found the table stays empty and the command
    // still runs.
    LoadEnglish(language);
    const CliContext context{out, err, language};
    const int result = command->Run(rest, context);
    // Only a usage error is followed by the command's usage, after a blank line, on the error
    // stream; ExitFailed is not.
    if (result == ExitUsage) {
        err << '\n';
        PrintCommandUsage(*command, err);
    }
    return result;
}

}  // namespace gelmira::cli
