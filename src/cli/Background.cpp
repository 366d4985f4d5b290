// gelmira-cli background: removes the background of whole gels, as the window's command
// "Hintergrund Entfernen" does, and saves them.

#include <ostream>

#include "cli/Commands.h"
#include "document/GelDocument.h"
#include "editing/BackgroundRemoval.h"
#include "editing/LabelEdits.h"

namespace gelmira::cli {

namespace {

bool RemoveBackgroundOfImage(const std::string& image, const CliContext& context) {
    CliUserInterface ui(context.Language, context.Err, image);
    NoProgress progress;
    Workspace workspace;
    GelDocument* opened = OpenGelToChange(workspace, image, ui, context.Err, "background not removed");
    if (opened == nullptr) {
        return false;
    }
    GelDocument& document = *opened;
    LabelEdits edits(document);
    // An image left as it was has been reported, and is not written again.
    if (!HintergrundEntfernen(edits, ui) || !document.Save(ui, progress)) {
        return false;
    }
    context.Out << image << ": background removed\n";
    return true;
}

}  // namespace

int RunBackground(const std::vector<std::string>& arguments, const CliContext& context) {
    std::vector<std::string> images;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            images.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else {
            context.Err << "gelmira-cli background: unknown option " << argument << '\n';
            return ExitUsage;
        }
    }
    if (images.empty()) {
        context.Err << "gelmira-cli background: no image given\n";
        return ExitUsage;
    }
    return ForEachImage(images, context, [&](const std::string& image) {
        return RemoveBackgroundOfImage(image, context);
    });
}

}  // namespace gelmira::cli
