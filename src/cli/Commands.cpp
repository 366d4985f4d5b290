#include "cli/Commands.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "core/Dates.h"
#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"

namespace gelmira::cli {

namespace {

constexpr const char* LanguageFile = "Gelmira-EN.txt";

// Message boxes break lines with CR LF or CR alone; a terminal wants LF.
std::string TerminalLines(std::string text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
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
    explicit OpenMessages(UserInterface& ui) : ui_(ui) {}
    Answer Ask(const Message& title, const Message& text, Buttons buttons, Icon icon) override {
        if (text.Keys() == std::vector<std::string>{"KannNichtGeöffnetWerden"}) {
            return Answer::Ok;
        }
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
    const double days = std::trunc(date);
    const CivilDate day = CivilFromDate(days);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", day.Year, day.Month, day.Day);
    const long seconds = std::lround(std::fabs(date - days) * 86400.0);
    if (seconds == 0 || seconds >= 86400) {
        return text;
    }
    char time[16];
    std::snprintf(time, sizeof(time), " %02ld:%02ld", seconds / 3600, seconds / 60 % 60);
    return text + std::string(time);
}

// The spot list for a terminal: LF line ends instead of CR LF.
std::string TerminalList(const std::string& list) {
    std::string text;
    text.reserve(list.size());
    for (const char c : list) {
        if (c != '\r') {
            text += c;
        }
    }
    return text;
}

}  // namespace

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
    err_ << TerminalLines(Resolve(title)) << ": " << TerminalLines(Resolve(text)) << '\n';
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

void LoadEnglish(TStringHashtable& language) {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return;
    }
    const auto directory = program.parent_path();
    for (const auto& candidate :
         {directory / LanguageFile, directory / ".." / "share" / "gelmira" / LanguageFile}) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            LoadLanguage(language, candidate.string());
            return;
        }
    }
}

OpenResult OpenGel(GelDocument& document, const std::string& image, UserInterface& ui) {
    OpenMessages messages(ui);
    NoProgress progress;
    if (!document.Open(image, messages, progress)) {
        return OpenResult::Failed;
    }
    // Any message that got through while opening a readable image refused its analysis.
    return messages.Shown() ? OpenResult::AnalysisRefused : OpenResult::Opened;
}

int Info(const std::vector<std::string>& images, std::ostream& out, UserInterface& ui) {
    int result = ExitOk;
    NoProgress progress;
    for (const std::string& image : images) {
        GelDocument document;
        const OpenResult opened = OpenGel(document, image, ui);
        if (opened == OpenResult::Failed) {
            result = ExitFailed;
            continue;
        }
        if (opened == OpenResult::AnalysisRefused) {
            result = ExitFailed;
        }
        // As the image information box does: the table is brought up to date only for
        // gels that were analysed.
        const bool analysed = document.QuantParams[RegionSet] != 0;
        if (analysed) {
            document.CalcChanges(progress);
        }
        out << document.Caption << '\n'
            << "  Width      : " << document.ImgWidth << " Pixel\n"
            << "  Height     : " << document.ImgHeight << " Pixel\n"
            << "  Grey range : " << document.GreyMin << ".." << document.GreyMax << '\n'
            << "  Created    : " << DateText(document.CreationDate) << '\n'
            << "  Changed    : " << DateText(document.LastChange) << '\n'
            << "  Segmented  : " << (analysed ? "yes" : "no") << '\n'
            << "  Spots found: " << document.ExistingSpots() << '\n'
            << "  SpotCount  : " << document.SpotCount << '\n';
        if (analysed) {
            out << "  Separation : " << document.QuantParams[SeparationParam] << '\n'
                << "  Area param : " << document.QuantParams[AreaParam] << '\n';
        }
    }
    return result;
}

int Spots(const std::string& image, std::ostream& out, UserInterface& ui) {
    GelDocument document;
    if (OpenGel(document, image, ui) != OpenResult::Opened) {
        return ExitFailed;
    }
    out << TerminalList(SpotListText(document));
    return ExitOk;
}

int Demo(const std::string& path, std::ostream& out, UserInterface& ui) {
    const TByteArray gel = MakeDemoGel();
    if (!SaveBmp(path, gel)) {
        ui.Ask(Message::Text("Info"),
               Message::Text("File " + path + " ").AddKey("KannNichtErstelltWerden"), Buttons::Ok,
               Icon::Information);
        return ExitFailed;
    }
    out << path << ": " << gel.Width << " x " << gel.Height << " demo gel written\n";
    return ExitOk;
}

void PrintUsage(std::ostream& out) {
    out << "Usage: gelmira-cli COMMAND [ARGUMENTS]\n"
           "\n"
           "Commands:\n"
           "  quantify [--separation N] [--area N] [--streak] [-j N] IMAGE.bmp...\n"
           "                      detect the spots of each gel image (separation and area\n"
           "                      parameters 1..1000, both 12 by default; --streak removes\n"
           "                      streaks first) and save image, segmentation file (.SEG)\n"
           "                      and spot list (.TXT); -j N works on N images at a time\n"
           "  info IMAGE.bmp...   show size, grey range, dates and analysis of each gel image\n"
           "  spots IMAGE.bmp     print the spot list of a gel image (the columns of its\n"
           "                      .TXT file, LF line ends)\n"
           "  demo OUT.bmp        write a synthetic demo gel (600 x 500 pixels)\n"
           "  --help              show this text\n"
           "\n"
           "Exit status: 0 on success, 1 when a file could not be read, was refused or could\n"
           "not be written (the other images are still processed), 2 on a usage error.\n";
}

}  // namespace gelmira::cli
