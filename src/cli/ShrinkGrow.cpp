// gelmira-cli shrinkgrow: the model-fitting spot detection of the "Analyse" menu over many
// images, each saved as the save command does.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ostream>

#include "cli/Commands.h"
#include "document/GelDocument.h"
#include "editing/LabelEdits.h"
#include "editing/ShrinkAndGrow.h"

namespace gelmira::cli {

namespace {

// Upper bound accepted by --threads.
constexpr int MaxThreads = 64;

// Returns false when the image cannot be opened, when ShrinkAndGrow changes nothing, or when
// saving fails. The line with spot count and seconds is printed only after a successful save.
bool ShrinkGrowImage(const std::string& image, const ShrinkGrowOptions& options,
                     const CliContext& context) {
    // Timing starts before opening, so the seconds include opening, analysis and saving.
    const auto start = std::chrono::steady_clock::now();
    CliUserInterface ui(context.Language, context.Err, image);
    NoProgress progress;
    Workspace workspace;
    GelDocument* opened = OpenGelToChange(workspace, image, ui, context.Err, "not analysed");
    if (opened == nullptr) {
        return false;
    }
    GelDocument& document = *opened;
    LabelEdits edits(document);
    const ShrinkGrowOutcome outcome = ShrinkAndGrow(edits, progress, options);
    if (!outcome.Warning.Empty()) {
        ui.Ask(Message::Text("Gelmira"), outcome.Warning, Buttons::Ok, Icon::Warning);
    }
    // An outcome without changes is not saved and counts as a failure for this image.
    if (!outcome.Changed || !document.Save(ui, progress)) {
        return false;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.2f s", elapsed.count());
    context.Out << image << ": " << document.ExistingSpots() << " spots, " << seconds << '\n';
    return true;
}

}  // namespace

int RunShrinkGrow(const std::vector<std::string>& arguments, const CliContext& context) {
    ShrinkGrowOptions options;
    std::vector<std::string> images;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Any argument starting with "-" is an option unless it comes after "--". An empty
        // argument counts as an image.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            images.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--threads") {
            int threads = 0;
            // A missing value becomes an empty string, which from_chars rejects. So "--threads" at
            // the end gives the same usage error as "--threads 0" or "--threads 65".
            const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : "";
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, threads);
            if (error != std::errc{} || stop != end || threads < 1 || threads > MaxThreads) {
                context.Err << "gelmira-cli shrinkgrow: --threads needs a whole number from 1 to "
                            << MaxThreads << '\n';
                return ExitUsage;
            }
            // The count goes into the options that ShrinkAndGrow receives for every image.
            options.Threads = static_cast<unsigned>(threads);
            ++i;
        } else {
            context.Err << "gelmira-cli shrinkgrow: unknown option " << argument << '\n';
            return ExitUsage;
        }
    }
    // Options alone, without any image, are a usage error, so nothing is opened.
    if (images.empty()) {
        context.Err << "gelmira-cli shrinkgrow: no image given\n";
        return ExitUsage;
    }
    return ForEachImage(images, context, [&](const std::string& image) {
        return ShrinkGrowImage(image, options, context);
    });
}

}  // namespace gelmira::cli
