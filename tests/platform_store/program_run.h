#pragma once

// Runs a program of the build (`mzr`) in an environment and a working folder of the test's
// choosing, and gives back its exit code and what it printed. Each run ends by itself: the
// programs' waits are bounded.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace mzr::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class StartedProgram {
  public:
    // `environment` as "NAME=value" entries, the whole of it; `user`, when not -1, the user
    // the program runs as (a test run by root sees a file it may not read).
    StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& folder,
                   int user = -1) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> entries = environment;
        std::vector<char*> envp;
        for (std::string& entry : entries) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
                ::_exit(127);
            }
            if (user >= 0 && (::setgid(static_cast<gid_t>(user)) != 0 ||
                              ::setuid(static_cast<uid_t>(user)) != 0)) {
                ::_exit(126);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram() { Wait(); }

    ProgramRun Wait() {
        if (pid_ > 0) {
            run_.out = Drain(out_);
            run_.err = Drain(err_);
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
                run_.exitCode = WEXITSTATUS(status);
            }
            pid_ = -1;
        }
        return run_;
    }

  private:
    static std::string Drain(int& fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        return text;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    ProgramRun run_;
};

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment,
                             const std::string& folder = {}) {
    StartedProgram started(program, arguments, environment, folder);
    return started.Wait();
}

}  // namespace mzr::test
