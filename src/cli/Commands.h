#pragma once

// The subcommands of gelmira-cli. Every command is a row of one table with its usage text,
// so that each of them, also one added later, answers "COMMAND --help" the same way.

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "core/Interaction.h"
#include "core/StringHashtable.h"
#include "detection/Detection.h"
#include "document/LabelUndo.h"
#include "matching/Workspace.h"

namespace gelmira {
class GelDocument;
}

namespace gelmira::cli {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;  // some file could not be read or written
constexpr int ExitUsage = 2;

// Shows messages on standard error in the language of the table and answers every
// question with its first button. Keys the table does not hold are printed as they are,
// so a missing language file still leaves readable output. A message about a file shows as
// "TITLE: File NAME …"; any other message about the image `image` shows as "IMAGE: TEXT",
// so that in a batch every message says which file it is about.
class CliUserInterface final : public UserInterface {
public:
    CliUserInterface(const TStringHashtable& language, std::ostream& err, std::string image = {})
        : language_(language), err_(err), image_(std::move(image)) {}
    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override;
    std::string Resolve(const Message& message) const;

private:
    const TStringHashtable& language_;
    std::ostream& err_;
    std::string image_;
};

// Shows the messages about the lines of a list file as "LIST:LINE: TEXT" and counts them:
// in an edit or landmark list, a message means that the line was refused.
class LineMessages final : public UserInterface {
public:
    LineMessages(const TStringHashtable& language, std::ostream& err, std::string list)
        : language_(language), err_(err), list_(std::move(list)) {}
    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override {
        ++count_;
        CliUserInterface ui(language_, err_, list_ + ':' + std::to_string(line_));
        return ui.Ask(title, text, buttons, icon);
    }
    void At(int line) { line_ = line; }
    int Count() const { return count_; }

private:
    const TStringHashtable& language_;
    std::ostream& err_;
    std::string list_;
    int line_ = 0;
    int count_ = 0;
};

// Loads "Gelmira-EN.txt" from beside the executable, or from ../share/gelmira of an
// installation; the table stays empty when neither exists.
void LoadEnglish(TStringHashtable& language);

// What every command works with: the two output streams and the message texts.
struct CliContext {
    std::ostream& Out;
    std::ostream& Err;
    const TStringHashtable& Language;
};

struct Command {
    const char* Name;
    const char* Arguments;    // what follows the name on the command line
    const char* Summary;      // one line for the list of commands
    const char* Description;  // what it does, lines ended by '\n'
    const char* Options;      // one line each, ended by '\n'; --help is added to them
    // Runs the command on the arguments after its name and returns the exit code;
    // ExitUsage after a mistake in the arguments, which it has explained on context.Err.
    int (*Run)(const std::vector<std::string>& arguments, const CliContext& context);
};

// Every command, in the order the usage text lists them.
std::span<const Command> Commands();

// The whole program, given its arguments without the program's name; returns the exit code.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

void PrintUsage(std::ostream& out);
void PrintCommandUsage(const Command& command, std::ostream& out);

enum class OpenResult {
    Failed,           // the image was refused
    Opened,           // with its analysis, or with the empty one when it has none yet
    AnalysisRefused,  // the image is open, its segmentation file was refused
};

// Runs `work` on every image in turn; an image it refuses (false) or that needs more
// memory than there is (reported with OutOfMemoryKey) fails, and the batch goes on. The
// result is ExitOk, or ExitFailed when some image failed.
int ForEachImage(std::span<const std::string> images, const CliContext& context,
                 const std::function<bool(const std::string& image)>& work);

// Opens an image into `workspace` as the gel window does; unless it was refused, it is the
// workspace's last gel then. That an image has no segmentation file yet is normal for a
// batch tool and not reported; every other message goes to `ui`.
OpenResult OpenGel(Workspace& workspace, const std::string& image, UserInterface& ui);

// Opens an image that a command is going to change and save. A gel whose segmentation file
// was refused is not changed, so that the file can still be rescued by hand: `report` gets
// "IMAGE: WHAT, its segmentation file is kept as it is". The result is the gel, or nullptr.
GelDocument* OpenGelToChange(Workspace& workspace, const std::string& image, UserInterface& ui,
                             std::ostream& report, const char* what);

struct QuantifyOptions {
    DetectionSettings Settings;  // 12, 12, no streak unless given
    int Jobs = 1;                // images processed at the same time
    std::vector<std::string> Images;
};

// Reads the arguments after "quantify"; false, with the reason on `err`, on a mistake.
bool ParseQuantify(const std::vector<std::string>& arguments, QuantifyOptions& options,
                   std::ostream& err);

// Detects the spots of every image with the quantification command's pipeline and saves
// image, segmentation file and spot list as the save command does. Prints one line per
// image, in the order given; messages go to Err with the image's line.
int Quantify(const QuantifyOptions& options, const CliContext& context);

// Runs shrink and grow, the model-fitting spot detection, on every image and saves image,
// segmentation file and spot list as the save command does. Prints one line per image; a
// refused image is reported and the others are still analysed.
int RunShrinkGrow(const std::vector<std::string>& arguments, const CliContext& context);

// Turns or mirrors every image given after the kind of turn ("180", "cw", "ccw",
// "mirror-h", "mirror-v") with its analysis and saves it as the save command does. Prints
// one line per turned image; a refused image is reported and the others still turned.
int RunRotate(const std::vector<std::string>& arguments, const CliContext& context);

// The turn named as the rotate command names it ("180", "cw", ...); false for another name.
bool TurnByName(const std::string& name, LabelTransform& transform);

// Removes the background of every image as "Hintergrund Entfernen" does and saves image,
// segmentation file and spot list as the save command does. Prints one line per changed
// image; an image that was refused or left as it was is reported, and the others still run.
int RunBackground(const std::vector<std::string>& arguments, const CliContext& context);

// Applies the tool actions of an edit list to one gel, as the clicks of the gel window
// would, and saves it as the save command does. A malformed list is a usage error, and
// then nothing is done; an action a tool refuses is reported with its line and the other
// actions still run.
int RunEdit(const std::vector<std::string>& arguments, const CliContext& context);

// Makes a matchset of gels, confirms the landmarks of a list, matches the spots automatically
// and saves the matchset as "Matchset sichern unter" does.
int RunMatch(const std::vector<std::string>& arguments, const CliContext& context);
// Prints what a matchset file holds: gels, counts, statuses and the rows in use.
int RunMatchInfo(const std::vector<std::string>& arguments, const CliContext& context);

}  // namespace gelmira::cli
