// Scratch space for test processes.
//
// Every file a test process writes outside the build tree goes under one
// folder of its own: <temporary folder>/zorbel-<pid>-XXXXXX, made on first
// use in the system's temporary folder ($TMPDIR, else /tmp) and removed with
// everything in it when the process that made it exits normally. Two test
// processes, or two runs of the suite at once, never share a path, and a
// finished run leaves nothing behind.
//
//   std::string dir = scratch::NewDir("host");    // a new, empty folder
//   std::string conf = scratch::File("al.conf");  // a path in the process folder
//
// A child made by fork() that returns through exit() leaves the folder to
// its parent: only the process that made it removes it.
#ifndef ZORBEL_TESTS_SCRATCH_H
#define ZORBEL_TESTS_SCRATCH_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace scratch {

namespace detail {

inline std::string& RootPath() {
    static std::string root;
    return root;
}

inline pid_t& Owner() {
    static pid_t owner = 0;
    return owner;
}

inline void RemoveRoot() {
    if (Owner() != getpid() || RootPath().empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(RootPath(), ec);
}

inline std::string MakeDir(const std::string& pattern) {
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::perror(("cannot make " + pattern).c_str());
        std::abort();
    }
    return std::string(buf.data());
}

}  // namespace detail

// The process's own folder, made on first use.
inline const std::string& Root() {
    std::string& root = detail::RootPath();
    if (root.empty() || detail::Owner() != getpid()) {
        std::error_code ec;
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec) tmp = "/tmp";
        root = detail::MakeDir((tmp / ("zorbel-" + std::to_string(getpid()) + "-XXXXXX")).string());
        if (detail::Owner() == 0) std::atexit(&detail::RemoveRoot);
        detail::Owner() = getpid();
    }
    return root;
}

// A new, empty folder inside Root() whose name starts with `prefix`.
inline std::string NewDir(const std::string& prefix) { return detail::MakeDir(Root() + "/" + prefix + "-XXXXXX"); }

// A path named `name` inside Root() (nothing is created).
inline std::string File(const std::string& name) { return Root() + "/" + name; }

}  // namespace scratch

#endif
