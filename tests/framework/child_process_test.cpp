// Fatal framework errors, checked in a child process: message on standard
// output and exit code -1 (255 as the parent sees it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

struct Outcome {
    int exitCode = -1000;
    std::string out;
};

// Runs the child with standard input on /dev/null (a runtime error waits for
// a debugger command there and ends on end of input).
Outcome runChild(const char* which) {
    Outcome result;
    int pipefd[2];
    if (pipe(pipefd) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 2);
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        execl(FRAMEWORK_CHILD, FRAMEWORK_CHILD, which, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipefd[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.out.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

struct ChildCase {
    const char* which;
    int exitCode;
    const char* out;  // whole standard output
};

TEST(FrameworkChild, FatalErrorsAndTheirControls) {
    const ChildCase cases[] = {
        {"grab-four", 0, "grabbed 4 frames\n"},
        {"grab-five", 255, "Gorvan Runtime Error : Image frame outside surface\n\n"},
        {"grab-wide", 255, "Gorvan Runtime Error : Image frame outside surface\n\n"},
        {"grab-tall", 255, "Gorvan Runtime Error : Image frame outside surface\n\n"},
        {"one-app", 0, "delegate registered: 1\n"},
        {"second-app", 255, "Gorvan Runtime Error : App has already been created\n\n"},
    };
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.which);
        Outcome o = runChild(c.which);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.out, c.out);
    }
}

}  // namespace
