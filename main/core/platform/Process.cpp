/*
 * Starts other programs from an argument vector through posix_spawn, never through a shell.
 * SplitCommandLine turns a text into arguments, RunProgram spawns the first one without waiting
 * and hands the child to a detached thread that reaps it, and RunCommandLine chains the two.
 */
#include "main/core/platform/Process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Tavo {

std::vector<std::string> SplitCommandLine(std::string_view ACommandLine) {
    std::vector<std::string> args;
    std::string current;
    // Setting inArg at a quote lets "" give an empty argument; a blank ends an argument only
    // outside quotes.
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < ACommandLine.size(); ++i) {
        const char c = ACommandLine[i];
        // Only inside quotes is \" a literal quote; elsewhere a backslash is an ordinary
        // character.
        if (quoted && c == '\\' && i + 1 < ACommandLine.size() && ACommandLine[i + 1] == '"') {
            current += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (inArg) args.push_back(current);
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg) args.push_back(current);
    return args;
}

bool RunProgram(const std::vector<std::string>& AArgs) {
    if (AArgs.empty() || AArgs[0].empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Closes descriptors 3 and up in the child; built only with glibc 2.34 or later.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    // "ls" is searched in PATH, while "./ls" is used as given.
    const bool searchPath = AArgs[0].find('/') == std::string::npos;
    int rc = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Nobody waits for the program; a small thread reaps it so that it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        // Retries a wait interrupted by a signal.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool RunCommandLine(std::string_view ACommandLine) { return RunProgram(SplitCommandLine(ACommandLine)); }

} // namespace Tavo
