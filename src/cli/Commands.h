#pragma once

// The subcommands of gelmira-cli. Each returns the process exit code.

#include <iosfwd>
#include <string>
#include <vector>

#include "core/Interaction.h"
#include "core/StringHashtable.h"
#include "detection/Detection.h"

namespace gelmira {
class GelDocument;
}

namespace gelmira::cli {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;  // some file could not be read or written
constexpr int ExitUsage = 2;

// Shows messages on standard error in the language of the table and answers every
// question with its first button. Keys the table does not hold are printed as they are,
// so a missing language file still leaves readable output.
class CliUserInterface final : public UserInterface {
public:
    CliUserInterface(const TStringHashtable& language, std::ostream& err)
        : language_(language), err_(err) {}
    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override;
    std::string Resolve(const Message& message) const;

private:
    const TStringHashtable& language_;
    std::ostream& err_;
};

// Loads "Gelmira-EN.txt" from beside the executable, or from ../share/gelmira of an
// installation; the table stays empty when neither exists.
void LoadEnglish(TStringHashtable& language);

enum class OpenResult {
    Failed,           // the image was refused
    Opened,           // with its analysis, or with the empty one when it has none yet
    AnalysisRefused,  // the image is open, its segmentation file was refused
};

// Opens an image as the gel window does. That an image has no segmentation file yet is
// normal for a batch tool and not reported; every other message goes to `ui`.
OpenResult OpenGel(GelDocument& document, const std::string& image, UserInterface& ui);

// Opens every image and prints its size, grey range, dates and analysis. Images that are
// refused are reported through `ui`; the others are still shown.
int Info(const std::vector<std::string>& images, std::ostream& out, UserInterface& ui);

// Prints the spot list of an image: the columns of its TXT file, one spot a line.
int Spots(const std::string& image, std::ostream& out, UserInterface& ui);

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
// image, in the order given; messages go to `err` with the image's line.
int Quantify(const QuantifyOptions& options, std::ostream& out, std::ostream& err,
             const TStringHashtable& language);

// Writes the demo gel to `path`.
int Demo(const std::string& path, std::ostream& out, UserInterface& ui);

void PrintUsage(std::ostream& out);

}  // namespace gelmira::cli
