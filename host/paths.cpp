// The data folder and the state file: build folder or installed game.
#include "host/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

const char kStateName[] = ".gorvanstate";

BBHostLocations& Current() {
    static BBHostLocations locations = bb_build_folder_locations();
    return locations;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path: "/a/b" -> "/a", "/a" -> "/", "a" -> "".
std::string Parent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    path.resize(slash);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Creates `path` and any missing parents, each new one owner-only. True
// when the folder exists afterwards.
bool MakeFolders(const std::string& path) {
    if (path.empty() || IsFolder(path)) return !path.empty();
    std::string parent = Parent(path);
    if (!parent.empty() && parent != path && !MakeFolders(parent)) return false;
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    return errno == EEXIST && IsFolder(path);
}

std::string ReadExecutableLink() {
    std::string buf(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", &buf[0], buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) return std::string();
    buf.resize(size_t(n));
    return buf;
}

}  // namespace

std::string BBHostLocations::StateFile() const { return stateDir + "/" + kStateName; }

BBHostLocations bb_build_folder_locations() {
    BBHostLocations l;
    l.dataDir = "./data";
    l.stateDir = ".";
    l.installed = false;
    return l;
}

std::string bb_installed_data_dir(const std::string& executable) {
    std::string bin = Parent(executable);
    if (bin.empty()) return std::string();
    std::string prefix = Parent(bin);
    if (prefix.empty()) prefix = ".";  // "bin/zorbel": the prefix is the start folder
    if (prefix == "/") prefix.clear();
    return prefix + "/share/zorbel/data";
}

std::string bb_user_data_home(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is not valid and is ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return xdgDataHome;
    if (home && home[0] == '/') {
        std::string h = home;
        while (h.size() > 1 && h.back() == '/') h.pop_back();
        return (h == "/" ? std::string() : h) + "/.local/share";
    }
    return std::string();
}

bool bb_choose_locations_from(const BBLocationInputs& in, BBHostLocations* out,
                              std::vector<std::string>* tried) {
    BBHostLocations build = bb_build_folder_locations();
    if (tried) tried->assign(1, build.dataDir);
    if (in.startFolderHasData) {
        *out = build;
        return true;
    }
    std::string installed = bb_installed_data_dir(in.executable);
    if (installed.empty()) return false;
    if (tried) tried->push_back(installed);
    if (!IsFolder(installed)) return false;
    BBHostLocations l;
    l.dataDir = installed;
    l.installed = true;
    std::string home = bb_user_data_home(in.xdgDataHome, in.home);
    // With no home at all the scores stay in the start folder, as they would
    // in a build folder.
    l.stateDir = home.empty() ? std::string(".") : home + "/zorbel";
    *out = l;
    return true;
}

bool bb_start_folder_has_game_data() {
    struct stat st;
    return IsFolder("./data") && ::stat("./data/vexa_font.png", &st) == 0 && S_ISREG(st.st_mode);
}

bool bb_choose_locations(const char* argv0, BBHostLocations* out, std::vector<std::string>* tried) {
    BBLocationInputs in;
    in.startFolderHasData = bb_start_folder_has_game_data();
    in.executable = ReadExecutableLink();
    if (in.executable.empty() && argv0 && std::string(argv0).find('/') != std::string::npos) {
        char* real = ::realpath(argv0, nullptr);
        if (real) {
            in.executable = real;
            std::free(real);
        }
    }
    in.xdgDataHome = std::getenv("XDG_DATA_HOME");
    in.home = std::getenv("HOME");
    if (!in.home || !in.home[0]) {
        if (const passwd* pw = ::getpwuid(::getuid())) in.home = pw->pw_dir;
    }
    bool found = bb_choose_locations_from(in, out, tried);
    // The start folder's "data" by its full name, for the message.
    char cwd[4096];
    if (tried && !tried->empty() && ::getcwd(cwd, sizeof cwd)) {
        std::string here = cwd;
        (*tried)[0] = (here == "/" ? std::string() : here) + "/data";
    }
    return found;
}

const BBHostLocations& bb_locations() { return Current(); }

void bb_set_locations(const BBHostLocations& locations) { Current() = locations; }

std::string bb_state_file_for_reading() { return Current().StateFile(); }

std::string bb_state_file_for_writing() {
    const BBHostLocations& l = Current();
    if (l.stateDir != "." && !MakeFolders(l.stateDir)) return std::string();
    return l.StateFile();
}
