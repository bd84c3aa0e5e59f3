// The data folder and the state file: build folder or installed game.
#include "host/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kStateName[] = ".gorvanstate";

// Built on first use with the build-folder locations; bb_set_locations overwrites this same
// object, and bb_locations hands out a reference to it.
BBHostLocations& Current() {
    static BBHostLocations locations = bb_build_folder_locations();
    return locations;
}

// stat follows symbolic links, so a link to a folder counts as a folder; an empty path is never
// one.
bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder part of a path: "/a/b" -> "/a", "/a" -> "/", "a" -> "".
std::string Parent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Traces: "/a/b/" is trimmed to "/a/b" and becomes "/a"; "/a" finds its slash at 0 and gives
    // "/"; "a" has no slash and gives "".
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
    // An empty path fails; a folder that already exists succeeds without any call to mkdir.
    if (path.empty() || IsFolder(path)) return !path.empty();
    std::string parent = Parent(path);
    // Parents are made first, recursively; the `parent != path` test stops the recursion at "/",
    // whose parent is itself.
    if (!parent.empty() && parent != path && !MakeFolders(parent)) return false;
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    // EEXIST is accepted only when the thing that appeared is a folder, as when another process
    // made it between the check and mkdir.
    return errno == EEXIST && IsFolder(path);
}

std::string ReadExecutableLink() {
    std::string buf(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", &buf[0], buf.size());
    // readlink adds no terminating zero, and a result that fills the whole buffer may be cut
    // short, so both that and failure give "".
    if (n <= 0 || size_t(n) >= buf.size()) return std::string();
    buf.resize(size_t(n));
    return buf;
}

}  // namespace

// The null entry ends the list; bb_missing_game_data walks it up to there.
const char* const kBBGameDataFiles[] = {
    "vexa_font.png",      "common/icons.png", "common/Buttons.png", "fonts/editundo.png",
    "logo.png",           "pegs.png",         "body.png",           "hat.png",
    "top.png",            "pants.png",        "shoes.png",          nullptr,
};

// A file in a subfolder that is absent is reported once as that subfolder ("common/" for both
// icons and buttons) instead of once per file.
std::vector<std::string> bb_missing_game_data(const std::string& folder) {
    std::vector<std::string> missing;
    for (const char* const* f = kBBGameDataFiles; *f; ++f) {
        const std::string name = *f;
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) {
            const std::string sub = name.substr(0, slash + 1);
            if (!IsFolder(folder + "/" + sub)) {
                bool listed = false;
                for (const std::string& m : missing) listed = listed || m == sub;
                if (!listed) missing.push_back(sub);
                continue;
            }
        }
        struct stat st;
        // Each name must be a regular file once links are followed; a folder of that name counts
        // as missing.
        if (::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) missing.push_back(name);
    }
    return missing;
}

namespace {

// The nearest path at or above `path` that exists or cannot be looked at
// ("" when none); `err` is 0 when it exists (then `st` describes it),
// otherwise the reason it cannot be looked at.
std::string NearestExisting(std::string path, struct stat* st, int* err) {
    // Climbs one parent at a time: for "/home/u/.local/share/zorbel" where only "/home/u" exists,
    // it returns "/home/u" with *err 0.
    while (!path.empty()) {
        if (::stat(path.c_str(), st) == 0) {
            *err = 0;
            return path;
        }
        // Only "does not exist" keeps the climb going; any other error, such as no permission,
        // stops at this path and is reported.
        if (errno != ENOENT && errno != ENOTDIR) {
            *err = errno;
            return path;
        }
        const std::string parent = Parent(path);
        // "/" is its own parent and ends the loop; a relative path ends when Parent returns "",
        // and the result is then "".
        if (parent == path) break;
        path = parent;
    }
    return std::string();
}

}  // namespace

std::string BBHostLocations::StateFile() const { return stateDir + "/" + kStateName; }

BBHostLocations bb_build_folder_locations() {
    BBHostLocations l;
    l.dataDir = "./data";
    l.localeDir = "./locale";
    l.stateDir = ".";
    l.installed = false;
    return l;
}

// "/usr/bin/zorbel" gives "/usr/share/zorbel/data"; "/bin/zorbel" has the prefix "/", cleared so
// the result is "/share/zorbel/data"; a bare "zorbel" has no folder and gives "".
std::string bb_installed_data_dir(const std::string& executable) {
    std::string bin = Parent(executable);
    if (bin.empty()) return std::string();
    std::string prefix = Parent(bin);
    if (prefix.empty()) prefix = ".";  // "bin/zorbel": the prefix is the start folder
    if (prefix == "/") prefix.clear();
    return prefix + "/share/zorbel/data";
}

// HOME "/" is trimmed to "/" and gives "/.local/share"; trailing slashes on any other home are
// dropped before the suffix is added.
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

// `tried` lists every data folder looked at, in order: the build folder's first, then the
// installed one when there is one.
bool bb_choose_locations_from(const BBLocationInputs& in, BBHostLocations* out,
                              std::vector<std::string>* tried) {
    BBHostLocations build = bb_build_folder_locations();
    if (tried) tried->assign(1, build.dataDir);
    // A start folder holding every data file wins, even when an installed copy exists.
    if (in.startFolderHasData) {
        *out = build;
        return true;
    }
    std::string installed = bb_installed_data_dir(in.executable);
    if (installed.empty()) return false;
    if (tried) tried->push_back(installed);
    if (!IsFolder(installed) || !bb_missing_game_data(installed).empty()) return false;
    BBHostLocations l;
    l.dataDir = installed;
    // "/usr/share/zorbel/data" climbs twice to "/usr/share", giving "/usr/share/locale".
    l.localeDir = Parent(Parent(installed)) + "/locale";
    l.installed = true;
    std::string home = bb_user_data_home(in.xdgDataHome, in.home);
    // With no home at all the scores stay in the start folder, as they would
    // in a build folder.
    l.stateDir = home.empty() ? std::string(".") : home + "/zorbel";
    *out = l;
    return true;
}

bool bb_start_folder_has_game_data() {
    return IsFolder("./data") && bb_missing_game_data("./data").empty();
}

bool bb_choose_locations(const char* argv0, BBHostLocations* out, std::vector<std::string>* tried) {
    BBLocationInputs in;
    in.startFolderHasData = bb_start_folder_has_game_data();
    in.executable = ReadExecutableLink();
    // argv0 is used only when it holds a '/'; a bare command name is not searched for along PATH.
    if (in.executable.empty() && argv0 && std::string(argv0).find('/') != std::string::npos) {
        char* real = ::realpath(argv0, nullptr);
        if (real) {
            in.executable = real;
            std::free(real);
        }
    }
    in.xdgDataHome = std::getenv("XDG_DATA_HOME");
    in.home = std::getenv("HOME");
    // An unset or empty HOME falls back to the password database's home folder for the real user.
    if (!in.home || !in.home[0]) {
        if (const passwd* pw = ::getpwuid(::getuid())) in.home = pw->pw_dir;
    }
    bool found = bb_choose_locations_from(in, out, tried);
    // The start folder's "data" by its full name, for the message.
    char cwd[4096];
    // The first entry of `tried`, "./data", is replaced by its full name; a start folder of "/"
    // gives "/data". Only a build-folder choice also records it as dataDirName.
    if (tried && !tried->empty() && ::getcwd(cwd, sizeof cwd)) {
        std::string here = cwd;
        (*tried)[0] = (here == "/" ? std::string() : here) + "/data";
        if (found && !out->installed) out->dataDirName = (*tried)[0];
    }
    return found;
}

namespace {

// The length of the valid UTF-8 sequence at p (n bytes left), or 0.
int SequenceLength(const unsigned char* p, size_t n) {
    // `cont` checks `i < n` first, so a sequence cut short by the end of the bytes is invalid (0)
    // instead of reading past them.
    auto cont = [&](size_t i, unsigned lo, unsigned hi) { return i < n && p[i] >= lo && p[i] <= hi; };
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 would only start overlong two-byte forms, so they are left out of the range.
    if (c >= 0xC2 && c <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0 (no overlong forms); after 0xED at most
        // 0x9F (no surrogates).
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // After 0xF0 the second byte must be at least 0x90 (no overlong forms); after 0xF4 at most
        // 0x8F, which keeps code points within U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

}  // namespace

String bb_path_text(const std::string& bytes) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    std::vector<String::Char> units;
    units.reserve(n);
    for (size_t i = 0; i < n;) {
        const int len = SequenceLength(p + i, n - i);
        unsigned c = p[i];
        switch (len) {
        // A byte that starts no valid sequence is always 0x80 or above, so it maps to a lone low
        // surrogate from 0xDC80 to 0xDCFF (0xFF becomes 0xDCFF); bb_path_bytes turns it back into
        // the same byte.
        case 0: units.push_back(String::Char(0xDC00 + c)); i += 1; continue;
        case 1: break;
        case 2: c = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu); break;
        case 3: c = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu); break;
        default:
            c = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
            break;
        }
        i += size_t(len);
        // U+1F600: 0xF600 >> 10 is 0x3D and 0xF600 & 0x3FF is 0x200, giving the pair 0xD83D
        // 0xDE00.
        if (c >= 0x10000) {
            units.push_back(String::Char(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(String::Char(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(String::Char(c));
        }
    }
    return String(units.data(), int(units.size()));
}

bool bb_path_bytes(const String& s, std::string* out) {
    out->clear();
    const int n = s.Length();
    for (int i = 0; i < n; ++i) {
        unsigned c = (unsigned)s[i];
        // A zero unit would cut a C file name short, so the whole conversion fails.
        if (c == 0) return false;
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out->push_back(char(c - 0xDC00));
            continue;
        }
        // A high surrogate joins the next unit only when that one is a low surrogate; an unpaired
        // surrogate is written as a three-byte sequence of its own value.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && (unsigned)s[i + 1] >= 0xDC00 &&
            (unsigned)s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + ((unsigned)s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out->push_back(char(c));
        } else if (c < 0x800) {
            out->push_back(char(0xC0 | (c >> 6)));
            out->push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out->push_back(char(0xE0 | (c >> 12)));
            out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(char(0x80 | (c & 0x3F)));
        } else {
            out->push_back(char(0xF0 | (c >> 18)));
            out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

const BBHostLocations& bb_locations() { return Current(); }

void bb_set_locations(const BBHostLocations& locations) { Current() = locations; }

std::string bb_state_file_for_reading() { return Current().StateFile(); }

// Empty when the folder is "." or exists, or when nothing on its path exists; otherwise the
// nearest existing ancestor with its reason: a stat error, not a folder, or no write and search
// permission.
std::string bb_state_folder_problem() {
    const std::string& folder = Current().stateDir;
    if (folder == "." || IsFolder(folder)) return std::string();
    struct stat st;
    int err = 0;
    const std::string at = NearestExisting(folder, &st, &err);
    if (at.empty()) return std::string();
    if (err != 0) return at + ": " + std::strerror(err);
    if (!S_ISDIR(st.st_mode)) return at + ": " + std::strerror(ENOTDIR);
    if (::access(at.c_str(), W_OK | X_OK) != 0) return at + ": " + std::strerror(errno);
    return std::string();
}

std::string bb_state_file_for_writing() {
    const BBHostLocations& l = Current();
    // The start folder "." is never created; when its folders cannot be made the result is "", and
    // no file is named.
    if (l.stateDir != "." && !MakeFolders(l.stateDir)) return std::string();
    return l.StateFile();
}

bool bb_side_file_name(const String& name, std::string* out) {
    static const char kStatePrefix[] = ".gorvanstate";
    // Every refused name is kept for the life of the process, so each is reported once, however
    // often it is used.
    static std::vector<std::string> reported;
    std::string bytes;
    // The prefix test also refuses ".gorvanstate" itself and names such as ".gorvanstate.damaged";
    // a name with a zero unit fails in bb_path_bytes and is reported by the bytes that came before
    // it.
    const bool plain = bb_path_bytes(name, &bytes) && !bytes.empty() && bytes != "." && bytes != ".." &&
                       bytes.find('/') == std::string::npos &&
                       bytes.compare(0, sizeof kStatePrefix - 1, kStatePrefix) != 0;
    if (plain) {
        *out = bytes;
        return true;
    }
    if (std::find(reported.begin(), reported.end(), bytes) == reported.end()) {
        reported.push_back(bytes);
        std::fprintf(stderr, "zorbel: \"%s\" is not a plain file name for a file beside the state file; it is not used\n",
                     bytes.c_str());
        std::fflush(stderr);
    }
    return false;
}
