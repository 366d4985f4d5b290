// gelmira-cli quantify: the quantification command without its dialog, over many images.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "cli/Commands.h"
#include "document/GelDocument.h"

namespace gelmira::cli {

namespace {

// Upper bound for -j; the other number options are limited to 1..1000.
constexpr int MaxJobs = 64;

// A whole number in first..last and nothing else.
bool ParseNumber(const std::string& text, int first, int last, int& value) {
    // value is checked against first and last only when from_chars succeeded. With 1..64, "12"
    // gives true, while "12a", "" and "0" give false.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end && value >= first && value <= last;
}

// Result of one image. Out and Err are collected so the batch can print them later in image order.
// Ok is false unless the image was quantified and saved.
struct ImageReport {
    bool Ok = false;
    std::string Out;  // the image's line
    std::string Err;  // its messages
};

ImageReport QuantifyImage(const std::string& image, const DetectionSettings& settings,
                          const TStringHashtable& language) {
    // Timing starts before opening, so the seconds shown include opening and saving.
    const auto start = std::chrono::steady_clock::now();
    // Messages are gathered in a string stream instead of the shared error stream, so the output
    // of parallel workers is not interleaved.
    std::ostringstream messages;
    CliUserInterface ui(language, messages, image);
    NoProgress progress;
    ImageReport report;
    // A workspace of its own per image: the workers of -j share nothing.
    Workspace workspace;
    GelDocument* opened = OpenGelToChange(workspace, image, ui, messages, "not quantified");
    if (opened == nullptr) {
        report.Err = messages.str();
        return report;
    }
    GelDocument& document = *opened;
    const GelDocument::Quantification quantification = document.Quantify(settings, progress);
    if (!quantification.Warning.Empty()) {
        ui.Ask(Message::Text("Gelmira"), quantification.Warning, Buttons::Ok, Icon::Warning);
    }
    // Nothing changed means nothing to save. The image then counts as failed and gets no output
    // line.
    if (!quantification.Changed) {
        report.Err = messages.str();
        return report;
    }
    report.Ok = document.Save(ui, progress);
    report.Err = messages.str();
    if (report.Ok) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        char seconds[32];
        std::snprintf(seconds, sizeof(seconds), "%.2f s", elapsed.count());
        report.Out =
            image + ": " + std::to_string(document.ExistingSpots()) + " spots, " + seconds + "\n";
    }
    return report;
}

// Running out of memory refuses the image like any other failure; the batch goes on.
ImageReport QuantifyOrRefuse(const std::string& image, const DetectionSettings& settings,
                             const TStringHashtable& language) {
    try {
        return QuantifyImage(image, settings, language);
    } catch (const std::bad_alloc&) {
        // A new interface on a new stream reports the out-of-memory warning, because the one
        // inside QuantifyImage no longer exists.
        std::ostringstream messages;
        CliUserInterface ui(language, messages, image);
        ui.Ask(Message::Text("Gelmira"), Message::Key(OutOfMemoryKey), Buttons::Ok,
               Icon::Warning);
        ImageReport report;
        report.Err = messages.str();
        return report;
    }
}

}  // namespace

bool ParseQuantify(const std::vector<std::string>& arguments, QuantifyOptions& options,
                   std::ostream& err) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Any argument starting with a single dash is an option here. An empty argument is taken
        // as an image path.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            options.Images.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--streak") {
            options.Settings.Streak = true;
            continue;
        }
        // --streak is the only flag; these three options each need a number in the next argument.
        const bool takesNumber =
            argument == "--separation" || argument == "--area" || argument == "-j";
        if (!takesNumber) {
            err << "gelmira-cli quantify: unknown option " << argument << '\n';
            return false;
        }
        // Values up to 1000 fit the int16_t settings fields they are cast into below.
        const int last = argument == "-j" ? MaxJobs : 1000;
        int value = 0;
        if (i + 1 >= arguments.size() || !ParseNumber(arguments[i + 1], 1, last, value)) {
            err << "gelmira-cli quantify: " << argument << " needs a whole number from 1 to "
                << last << '\n';
            return false;
        }
        ++i;
        if (argument == "--separation") {
            options.Settings.SeparationParam = static_cast<int16_t>(value);
        } else if (argument == "--area") {
            options.Settings.AreaParam = static_cast<int16_t>(value);
        } else {
            options.Jobs = value;
        }
    }
    if (options.Images.empty()) {
        err << "gelmira-cli quantify: no image given\n";
        return false;
    }
    return true;
}

int Quantify(const QuantifyOptions& options, const CliContext& context) {
    std::ostream& out = context.Out;
    std::ostream& err = context.Err;
    const std::size_t count = options.Images.size();
    // One slot per image, in argument order. A slot is filled when its image finishes and emptied
    // once printed.
    std::vector<std::optional<ImageReport>> reports(count);
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    std::size_t printed = 0;
    bool allOk = true;

    // Every image is a document of its own; the workers share only the read-only language
    // table and the printing, which keeps the lines in the order the images were given.
    const auto work = [&] {
        // next hands each index to exactly one worker. A worker stops once the index it fetches is
        // past the end.
        for (std::size_t i = next++; i < count; i = next++) {
            ImageReport report =
                QuantifyOrRefuse(options.Images[i], options.Settings, context.Language);
            const std::lock_guard<std::mutex> lock(printing);
            reports[i] = std::move(report);
            // Prints the run of finished reports from printed onward. Take three images where
            // image 2 finishes first: nothing is printed yet. When image 0 finishes, it alone is
            // printed. When image 1 finishes, 1 and then 2 are printed.
            for (; printed < count && reports[printed]; ++printed) {
                err << reports[printed]->Err << std::flush;
                out << reports[printed]->Out << std::flush;
                allOk = allOk && reports[printed]->Ok;
                reports[printed].reset();
            }
        }
    };
    // The calling thread works too, so only jobs - 1 extra threads are started. -j 8 over three
    // images runs three workers, and a jobs value of 0 or 1 runs on the calling thread alone.
    const std::size_t jobs = std::min<std::size_t>(static_cast<std::size_t>(options.Jobs), count);
    std::vector<std::thread> workers;
    for (std::size_t j = 1; j < jobs; ++j) {
        workers.emplace_back(work);
    }
    work();
    // Every worker is joined before allOk is read.
    for (std::thread& worker : workers) {
        worker.join();
    }
    return allOk ? ExitOk : ExitFailed;
}

}  // namespace gelmira::cli
