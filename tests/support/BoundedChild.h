#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

// Runs `body` in a forked child that is killed after `seconds` and may not grow past `memory`
// bytes, so that a read that waits for good or swallows a device ends the test instead of the
// machine. Answers "exit N" with the body's answer, or "signal N" when it was killed (SIGALRM:
// out of time), or "exit 125" when it threw.
inline std::string InBoundedChild(const std::function<int()>& body, unsigned seconds,
                                  rlim_t memory = rlim_t{4} << 30) {
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__)
        // (AddressSanitizer reserves far more address space than it uses: no limit under it.)
        const rlimit limit{memory, memory};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)memory;
#endif
        // Nothing may leave the child but its exit: the test goes on in the parent alone.
        try {
            const int answer = body();
            std::fflush(nullptr);
            ::_exit(answer);
        } catch (const std::exception& e) {
            std::fprintf(stdout, "the child threw %s\n", e.what());
            ::_exit(125);
        } catch (...) {
            ::_exit(125);
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "signal " + std::to_string(WTERMSIG(status));
}
