// gelmira-cli: analyses and looks at gel images and writes the demo gel without the desktop
// program.

#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    using namespace gelmira::cli;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        PrintUsage(std::cerr);
        return ExitUsage;
    }
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h" || command == "help") {
        PrintUsage(std::cout);
        return ExitOk;
    }

    gelmira::TStringHashtable language;
    LoadEnglish(language);
    CliUserInterface ui(language, std::cerr);

    if (command == "quantify") {
        QuantifyOptions options;
        if (!ParseQuantify({arguments.begin() + 1, arguments.end()}, options, std::cerr)) {
            PrintUsage(std::cerr);
            return ExitUsage;
        }
        return Quantify(options, std::cout, std::cerr, language);
    }
    if (command == "info" && arguments.size() >= 2) {
        return Info({arguments.begin() + 1, arguments.end()}, std::cout, ui);
    }
    if (command == "spots" && arguments.size() == 2) {
        return Spots(arguments[1], std::cout, ui);
    }
    if (command == "demo" && arguments.size() == 2) {
        return Demo(arguments[1], std::cout, ui);
    }
    PrintUsage(std::cerr);
    return ExitUsage;
}
