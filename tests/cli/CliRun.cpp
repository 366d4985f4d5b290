/*
 * Runs a program in a forked child whose standard output and error go to two files in a temporary
 * directory, waits for it and returns its exit code with the text of both files. Cli points this
 * at the built gelmira-cli. Shown looks up the text the tool prints for a key in the English
 * language file, and Contains is the substring test the tests apply to what was printed.
 */
#include "cli/CliRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/StringHashtable.h"
#include "support/TestSupport.h"

namespace gelmira::testing {

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::function<bool()>& beforeStart) {
    TempDir capture;
    const std::string outPath = capture.File("out");
    const std::string errPath = capture.File("err");
    // Output goes to files, so the parent waits first and reads both only after the child has
    // ended.
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 127 means the capture files could not be set up, or, below, that execv returned because
        // the program could not be started; 126 is kept for beforeStart refusing.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        // beforeStart runs after the redirection, so anything it prints lands in the captured
        // files.
        if (beforeStart && !beforeStart()) {
            _exit(126);
        }
        // argv[0] is the program path itself; the const_cast only suits execv's char* parameters,
        // and the strings are not changed.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    // If fork or waitpid fails, or the child ends by a signal, ExitCode keeps its default -1; both
    // files are read all the same.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.ExitCode = WEXITSTATUS(status);
    }
    result.Out = ReadFileBytes(outPath);
    result.Err = ReadFileBytes(errPath);
    return result;
}

RunResult Cli(const std::vector<std::string>& arguments, const std::function<bool()>& beforeStart) {
    return RunProgram(GELMIRA_CLI, arguments, beforeStart);
}

std::string Shown(const std::string& key) {
    TStringHashtable english;
    LoadLanguage(english, GELMIRA_RUNTIME_DIR "/Gelmira-EN.txt");
    std::string text = english.Lookup(key);
    // Each CR LF becomes a lone LF, since erase removes just the CR at `at`.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) {
        text.erase(at, 1);
    }
    return text.empty() ? key : text;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace gelmira::testing
