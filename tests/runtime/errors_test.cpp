// Runtime errors end the process, so each case runs in a child process
// (runtime_error_child); the tests check its standard output, standard error
// and exit code.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Holds what the child wrote to each stream, how it ended and its process id. A death by signal
// stores the negated signal number, e.g. -11 for SIGSEGV; exit_code keeps -1000 when waitpid
// reports neither a normal exit nor a signal.
struct ChildResult {
    std::string out, err;
    int exit_code = -1000;  // or -signal when killed by a signal
    int pid = 0;
};

// Reads the whole file as bytes, so the NUL byte that the print case writes survives; a missing
// file yields an empty string.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The process id in the name keeps test processes that run at the same time from sharing one file.
// The stream is a temporary, so the file is flushed and closed before the path is returned.
std::string write_temp(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name + "." + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs one named case of the child binary, with standard input read from a file holding input and
// both outputs captured in files that are removed after reading. asan_extra is appended to any
// ASAN_OPTIONS already set, and only in the child, so the parent's own settings stay as they were.
ChildResult run_child(const std::string& which, const std::string& input, const std::string& asan_extra = "") {
    std::string in_path = write_temp("rt_child_in", input);
    std::string out_path = testing::TempDir() + "rt_child_out." + std::to_string(getpid());
    std::string err_path = testing::TempDir() + "rt_child_err." + std::to_string(getpid());
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!asan_extra.empty()) {
            const char* old = getenv("ASAN_OPTIONS");
            std::string opts = std::string(old ? old : "") + ":" + asan_extra;
            setenv("ASAN_OPTIONS", opts.c_str(), 1);
        }
        // Reached only in the child. If execl returns, the child exits with 127 and the parent
        // sees an ordinary exit with that code.
        execl(RUNTIME_ERROR_CHILD, RUNTIME_ERROR_CHILD, which.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ChildResult r;
    r.pid = (int)pid;
    int status = 0;
    // The output files are read only after the child has ended, so every write it made is already
    // in them.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.exit_code = -WTERMSIG(status);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    std::remove(in_path.c_str());
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return r;
}

// Each report ends with a blank line on standard output, and the marker appears on standard error
// once for each time the debugger waits for a command.
const std::string kBoom = "Gorvan Runtime Error : boom\n\n";
const std::string kStop = "{{~~~~}}\n\n";

struct ErrorCase {
    const char* what;
    const char* child;
    std::string input, out, err;
    int exit_code;
};

TEST(RuntimeErrors, ChildProcessCases) {
    // The expected output follows the debugger input: r, s, e and l each print the report again
    // and wait again, q ends with code 0, and end of input ends with 255. A last line without a
    // newline, such as "q", is not taken as a command.
    const ErrorCase cases[] = {
        {"empty message ends quietly", "error_empty", "", "", "", 0},
        {"error with no debugger", "error_boom", "", kBoom, kStop, 255},
        {"r resumes: printed again, waits again", "error_boom", "r\n", kBoom + kBoom, kStop + kStop, 255},
        {"s, e and l resume too", "error_boom", "s\ne\nl\n", kBoom + kBoom + kBoom + kBoom, kStop + kStop + kStop + kStop, 255},
        {"q ends with 0", "error_boom", "q\n", kBoom, kStop, 0},
        {"? is ignored", "error_boom", "?\n?x\nq\n", kBoom, kStop, 0},
        {"unknown command", "error_boom", "x y\n", kBoom + "????? x y ?????", kStop, 255},
        {"empty command line", "error_boom", "\n", kBoom + "?????  ?????", kStop, 255},
        {"line without newline", "error_boom", "q", kBoom, kStop, 255},
        {"dbg_error directly", "dbg_error", "", "Gorvan Runtime Error : direct\n\n", kStop, 255},
        {"uncaught exception", "die", "", "Gorvan Runtime Error : Uncaught Gorvan Exception\n", "", 255},
        {"segmentation fault", "sigsegv", "", "Gorvan Runtime Error : Memory access violation\n\n", kStop, 255},
        {"illegal instruction", "sigill", "", "Gorvan Runtime Error : Illegal instruction\n\n", kStop, 255},
        {"floating point exception", "sigfpe", "", "Gorvan Runtime Error : Floating point exception\n\n", kStop, 255},
        {"other signal", "other_signal", "", "Gorvan Runtime Error : Unknown signal\n\n", kStop, 255},
        {"debugger asks for objects", "debug_object", "", kBoom, kStop + "+Object\n\n" + "\n" + "\n", 0},
        {"object too large", "oom_object", "", "Gorvan Runtime Error : Out of memory\n\n", kStop, 255},
        {"array too large", "oom_array", "", "Gorvan Runtime Error : Out of memory\n\n", kStop, 255},
    };
    for (const ErrorCase& c : cases) {
        // A crash must reach the runtime's handler, not the sanitizer's.
        ChildResult r = run_child(c.child, c.input, "handle_segv=0:handle_sigill=0:handle_sigfpe=0");
        EXPECT_EQ(c.out, r.out) << c.what;
        EXPECT_EQ(c.err, r.err) << c.what;
        EXPECT_EQ(c.exit_code, r.exit_code) << c.what;
    }
}

TEST(RuntimeErrors, HeapExhaustionIsARuntimeError) {
    for (const char* which : {"oom_heap_array", "oom_heap_string"}) {
        // Sanitizer builds cap allocations instead of the address space; the
        // sanitizer's own notice about the refused block goes to its log.
        std::string log = testing::TempDir() + "zorbel_oom_asan_log";
        // allocator_may_return_null makes a refused allocation return null instead of aborting.
        // The 300 MB cap is below both the 800 MB array and the 400 MB string body, so each case
        // reaches the runtime's out-of-memory report.
        ChildResult r = run_child(which, "", "allocator_may_return_null=1:max_allocation_size_mb=300:log_path=" + log);
        EXPECT_EQ("Gorvan Runtime Error : Out of memory\n\n", r.out) << which;
        EXPECT_EQ(kStop, r.err) << which;
        EXPECT_EQ(255, r.exit_code) << which;
        // The sanitizer names its log after the child's pid, which is why ChildResult keeps the
        // pid. Without a sanitizer no such file exists, and the remove does nothing.
        std::remove((log + "." + std::to_string(r.pid)).c_str());
    }
}

// Each unit is written as its low byte, so 0x263A comes out as ':' (0x3A), and Print and DebugLog
// write the same line. Print stops at a NUL unit while dbg_print writes all three units plus a
// newline to standard error. An empty string prints just a newline, and 5000 units are written
// whole.
TEST(RuntimeErrors, PrintWritesLowBytesAndDebugLogIsTheSame) {
    ChildResult r = run_child("print", "");
    std::string expected = "a:b\na:b\nx\n\n" + std::string(5000, 'z') + "\nafter\n";
    EXPECT_EQ(expected, r.out);
    EXPECT_EQ(std::string("x\0y\n", 4), r.err);  // exactly length + 1 bytes
    EXPECT_EQ(0, r.exit_code);
}

}  // namespace
