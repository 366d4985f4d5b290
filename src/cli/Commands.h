#pragma once

// The subcommands of gelmira-cli. Each returns the process exit code.

#include <iosfwd>
#include <string>
#include <vector>

#include "core/Interaction.h"
#include "core/StringHashtable.h"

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

// Opens every image as the gel window does and prints its size, grey range and spots.
// Images that are refused are reported through `ui`; the others are still shown.
int Info(const std::vector<std::string>& images, std::ostream& out, UserInterface& ui);

// Writes the demo gel to `path`.
int Demo(const std::string& path, std::ostream& out, UserInterface& ui);

void PrintUsage(std::ostream& out);

}  // namespace gelmira::cli
