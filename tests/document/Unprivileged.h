#pragma once

// Runs a check in a child process as a user without special rights: write protection means
// nothing to root, so a test run as root drops to the user "nobody" for it.

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gelmira::testing {

// The exit code of `check` run in the child, or -1 when the child could not run it.
inline int RunUnprivileged(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
            _exit(125);
        }
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace gelmira::testing
