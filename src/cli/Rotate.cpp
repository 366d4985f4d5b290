// gelmira-cli rotate: turns or mirrors whole gels with their analysis, as the commands of
// the window's edit menu do, and saves them.

#include <ostream>

#include "cli/Commands.h"
#include "document/GelDocument.h"
#include "editing/LabelEdits.h"
#include "editing/Transforms.h"

namespace gelmira::cli {

namespace {

struct RotateKind {
    const char* Name;
    LabelTransform Transform;
};

// "mirror-h" exchanges left and right as "Horizontal spiegeln" does, "mirror-v" top and
// bottom as "Vertikal spiegeln".
constexpr RotateKind Kinds[] = {
    {"180", LabelTransform::Rotate180},
    {"cw", LabelTransform::RotateClockwise},
    {"ccw", LabelTransform::RotateCounterClockwise},
    {"mirror-h", LabelTransform::MirrorLeftRight},
    {"mirror-v", LabelTransform::MirrorTopBottom},
};

bool RotateImage(const std::string& image, const RotateKind& kind, const CliContext& context) {
    CliUserInterface ui(context.Language, context.Err, image);
    NoProgress progress;
    Workspace workspace;
    GelDocument* opened = OpenGelToChange(workspace, image, ui, context.Err, "not turned");
    if (opened == nullptr) {
        return false;
    }
    GelDocument& document = *opened;
    LabelEdits edits(document);
    TransformGel(edits, kind.Transform, progress);
    if (!document.Save(ui, progress)) {
        return false;
    }
    context.Out << image << ": " << kind.Name << ", now " << document.ImgWidth() << " x "
                << document.ImgHeight() << '\n';
    return true;
}

}  // namespace

bool TurnByName(const std::string& name, LabelTransform& transform) {
    for (const RotateKind& known : Kinds) {
        if (name == known.Name) {
            transform = known.Transform;
            return true;
        }
    }
    return false;
}

int RunRotate(const std::vector<std::string>& arguments, const CliContext& context) {
    // Everything after "--" is a file name, so the first "--" itself is dropped.
    std::vector<std::string> rest;
    bool named = false;
    for (const std::string& argument : arguments) {
        if (argument == "--" && !named) {
            named = true;
        } else {
            rest.push_back(argument);
        }
    }
    if (rest.size() < 2) {
        context.Err << "gelmira-cli rotate: give the turn and at least one image\n";
        return ExitUsage;
    }
    const RotateKind* kind = nullptr;
    for (const RotateKind& known : Kinds) {
        if (rest[0] == known.Name) {
            kind = &known;
        }
    }
    if (kind == nullptr) {
        context.Err << "gelmira-cli rotate: unknown turn " << rest[0] << '\n';
        return ExitUsage;
    }
    return ForEachImage(std::span(rest).subspan(1), context, [&](const std::string& image) {
        return RotateImage(image, *kind, context);
    });
}

}  // namespace gelmira::cli
