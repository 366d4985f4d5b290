#pragma once

// Runs the built gelmira-cli as a user would and reads what it printed.

#include <functional>
#include <string>
#include <vector>

namespace gelmira::testing {

struct RunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs `program` with `arguments`, its standard output and error going to files.
// `beforeStart` runs in the child before the program starts, to set limits for it; false
// from it stops the child with 126.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::function<bool()>& beforeStart = {});

// The built gelmira-cli.
RunResult Cli(const std::vector<std::string>& arguments,
              const std::function<bool()>& beforeStart = {});

// The text the tool shows for a key: the English text when the language file is there,
// the key itself otherwise; line breaks as a terminal gets them.
std::string Shown(const std::string& key);

bool Contains(const std::string& text, const std::string& part);

}  // namespace gelmira::testing
