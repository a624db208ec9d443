/*
 * The peer's standard output comes back through a pipe, which is read to its end before the peer
 * is waited for, so a long output cannot fill the pipe and stall both programs.
 */
#pragma once

// Runs the settings peer (settings_peer.cpp), a second program on the settings file, and
// returns what it printed. It ends by itself: each of its jobs is bounded.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace mzr::test {

struct PeerRun {
    // Stays -1 when the pipe or the spawn fails, or when a signal ends the peer.
    int exitCode = -1;
    std::string output;
};

inline PeerRun RunSettingsPeer(const std::vector<std::string>& arguments) {
    PeerRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> words{MZR_SETTINGS_PEER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers reach into the strings of words, so words must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, MZR_SETTINGS_PEER, &actions, nullptr, argv.data(), environ);
    // The parent's write end must be closed before the read loop, which would otherwise never see
    // the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[512];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            run.output.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
        }
    }
    ::close(pipeEnds[0]);
    return run;
}

}  // namespace mzr::test
