// gelmira-cli: analyses and looks at gel images and writes the demo gel without the desktop
// program.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) then fails a write with EFBIG, which the save reports
    // and cleans up after, instead of killing the program half way through a batch.
    std::signal(SIGXFSZ, SIG_IGN);
    return gelmira::cli::RunCli({argv + 1, argv + argc}, std::cout, std::cerr);
}
