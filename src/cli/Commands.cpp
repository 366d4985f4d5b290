#include "cli/Commands.h"

#include <filesystem>
#include <ostream>

#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"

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

int Info(const std::vector<std::string>& images, std::ostream& out, UserInterface& ui) {
    int result = ExitOk;
    NoProgress progress;
    for (const std::string& image : images) {
        GelDocument document;
        if (!document.Open(image, ui, progress)) {
            result = ExitFailed;
            continue;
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
            << "  Segmented  : " << (analysed ? "yes" : "no") << '\n'
            << "  Spots      : " << document.ExistingSpots() << '\n'
            << "  SpotCount  : " << document.SpotCount << '\n';
    }
    return result;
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
           "  info IMAGE.bmp...   show size, grey range and spots of each gel image\n"
           "  demo OUT.bmp        write a synthetic demo gel (600 x 500 pixels)\n"
           "  --help              show this text\n"
           "\n"
           "Exit status: 0 on success, 1 when a file could not be read or written,\n"
           "2 on a usage error.\n";
}

}  // namespace gelmira::cli
