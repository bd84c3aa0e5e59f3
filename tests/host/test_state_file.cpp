// The state file under hostile conditions, each run through the real host in
// a child process (host_state_child): a read-only folder, a nearly full disk
// and failing or stalling system calls (full_disk_shim preloaded), symbolic
// links, files that cannot be read, temporary files left by killed saves and
// two copies saving at once. When the tests run as root the child
// runs as an ordinary user (nobody), so that permission bits bind as they do
// for a player. The folders live in the test's scratch folder, which only its
// owner can enter: the child is started through descriptors opened before
// the change of user (its executable, the shim and its working folder), so
// that no folder above the game's needs to let the player in.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/scratch.h"

namespace {

const uid_t kPlayer = 65534;  // nobody

bool Root() { return ::geteuid() == 0; }

std::string Slurp(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

void Put(const std::string& path, const std::string& text, mode_t mode = 0644) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// A fresh folder (the game's working folder) and a separate one for the
// child's captured output.
struct Folder {
    std::string path, out;
    Folder() {
        path = scratch::NewDir("state");
        out = scratch::NewDir("state-out");
        ::chmod(path.c_str(), 0755);
        // The player must reach the folder and own what a player would own.
        if (Root()) EXPECT_EQ(::chown(path.c_str(), kPlayer, kPlayer), 0);
    }
    ~Folder() {
        std::string cmd = "chmod -R u+rwx '" + path + "' 2>/dev/null; rm -rf '" + path + "' '" + out + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    std::string At(const std::string& name) const { return path + "/" + name; }
    // Makes a file the player owns (as the game would have made it).
    void Own(const std::string& name) const {
        if (Root()) EXPECT_EQ(::lchown(At(name).c_str(), kPlayer, kPlayer), 0);
    }
    // Every name beside the state file that starts like it.
    std::vector<std::string> Temps() const {
        std::vector<std::string> names;
        std::string cmd = "ls -A '" + path + "' > '" + out + "/ls'";
        if (std::system(cmd.c_str()) != 0) return names;
        std::string list = Slurp(out + "/ls");
        size_t at = 0;
        while (at < list.size()) {
            size_t nl = list.find('\n', at);
            std::string n = list.substr(at, nl - at);
            if (n.rfind(".gorvanstate", 0) == 0 && n != ".gorvanstate") names.push_back(n);
            at = nl == std::string::npos ? list.size() : nl + 1;
        }
        return names;
    }
};

struct ChildRun {
    int code = -1;     // exit code, or -1 when it did not exit by itself
    std::string out, err;
};

struct RunOptions {
    bool asPlayer = true;
    std::string cwd;          // the working folder inside the folder ("": itself)
    long long diskFree = -1;  // >= 0: the shim's budget
    std::string fail;         // a call the shim makes fail
    std::string hold;         // the shim stalls the first fsync until this file appears
};

// Starts host_state_child with the given arguments in the folder; its
// output goes to files named after `tag` in the output folder.
pid_t Spawn(const Folder& f, std::vector<std::string> args, RunOptions opt, const std::string& tag) {
    std::string outPath = f.out + "/stdout" + tag, errPath = f.out + "/stderr" + tag;
    pid_t pid = ::fork();
    if (pid == 0) {
        // Everything the child reaches by a path outside its working folder
        // is opened here, while the test's own rights still apply.
        int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int dir = ::open((f.path + "/" + opt.cwd).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int exe = ::open(HOST_STATE_CHILD, O_RDONLY | O_CLOEXEC);
        if (o < 0 || e < 0 || dir < 0 || exe < 0) _exit(3);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (opt.diskFree >= 0 || !opt.fail.empty() || !opt.hold.empty()) {
            // Left open across the exec: the loader reads it by descriptor.
            int shim = ::open(FULL_DISK_SHIM, O_RDONLY);
            if (shim < 0) _exit(3);
            ::setenv("LD_PRELOAD", ("/proc/self/fd/" + std::to_string(shim)).c_str(), 1);
            if (opt.diskFree >= 0) ::setenv("ZORBEL_TEST_DISK_FREE", std::to_string(opt.diskFree).c_str(), 1);
            if (!opt.fail.empty()) ::setenv("ZORBEL_TEST_FAIL", opt.fail.c_str(), 1);
            if (!opt.hold.empty()) ::setenv("ZORBEL_TEST_HOLD", opt.hold.c_str(), 1);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0", 1);
        }
        if (opt.asPlayer && Root()) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0) _exit(4);
        }
        if (::fchdir(dir) != 0) _exit(3);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(HOST_STATE_CHILD));
        for (auto& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        ::fexecve(exe, argv.data(), environ);
        _exit(5);
    }
    EXPECT_GT(pid, 0);
    return pid;
}

// Waits for a spawned child; one that takes longer than 10 seconds is
// killed (code -1).
ChildRun Finish(const Folder& f, pid_t pid, const std::string& tag) {
    ChildRun r;
    int status = 0;
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the child hung";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = Slurp(f.out + "/stdout" + tag);
    r.err = Slurp(f.out + "/stderr" + tag);
    return r;
}

ChildRun RunChild(const Folder& f, std::vector<std::string> args, RunOptions opt = {}) {
    return Finish(f, Spawn(f, std::move(args), opt, ""), "");
}

const int kSaved = 10, kNotWritten = 9, kShort = 8;  // SaveState 0, -1, -2 (+ 10)

mode_t Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A save either puts the whole new text in the file's place and says so, or
// leaves the old file exactly as it was (text and permissions), says why
// once on standard error and reports failure, so the caller saves its games
// again later: never "failed" with the new text in place, never half.
TEST(StateSafety, ASaveSucceedsExactlyWhenItsTextTookThePlaceOfTheOld) {
    struct Case {
        const char* name;
        bool readOnlyFolder;  // no temporary file can be made
        long long free;       // the shim's disk budget (-1: no limit)
        const char* fail;     // a call the shim makes fail
        int code;
        const char* why;      // in the message
    } cases[] = {
        {"read-only folder", true, -1, "", kNotWritten, "no temporary file can be made beside it"},
        {"read-only folder, failing close", true, -1, "close", kNotWritten, "no temporary file"},
        {"no room at all", false, 0, "", kShort, "No space left on device"},
        {"room for part of it", false, 2, "", kShort, "No space left on device"},
        {"failing fsync", false, -1, "fsync", kShort, "Input/output error"},
        {"failing close", false, -1, "close", kShort, "Input/output error"},
        {"permissions cannot be set", false, -1, "fchmod", kNotWritten, "its permissions cannot be kept"},
    };
    const std::string old = "old scores, quite a long line of them|";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string state = f.At(".gorvanstate");
        Put(state, old, 0640);
        f.Own(".gorvanstate");
        if (c.readOnlyFolder) ASSERT_EQ(::chmod(f.path.c_str(), 0555), 0);
        RunOptions opt;
        opt.diskFree = c.free;
        opt.fail = c.fail;
        // Shorter, then longer than what the file held; two saves each.
        for (std::string text : {std::string("new|"), std::string(300, '9') + "|"}) {
            ChildRun r = RunChild(f, {"save-twice", text}, opt);
            EXPECT_EQ(r.code, c.code) << r.err;
            EXPECT_EQ(Slurp(state), old);
            EXPECT_EQ(Mode(state), 0640u);
            EXPECT_EQ(Lines(r.err), 1) << "two failed saves are reported once: " << r.err;
            EXPECT_NE(r.err.find(".gorvanstate: "), std::string::npos) << "names the file: " << r.err;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        }
        EXPECT_TRUE(f.Temps().empty());
    }
}

TEST(StateSafety, LinksAreFollowedAndPermissionsKept) {
    struct Case {
        const char* name;
        const char* link;    // what .gorvanstate points to
        const char* target;  // the file that must hold the text, in the folder
        bool targetExists;
    } cases[] = {
        {"relative link", "keep/scores", "keep/scores", true},
        {"link to a link", "hop", "keep/scores", true},
        {"absolute link", nullptr, "keep/scores", true},
        {"link to a file not made yet", "keep/new", "keep/new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        ASSERT_EQ(::mkdir(f.At("keep").c_str(), 0755), 0);
        f.Own("keep");
        if (c.targetExists) {
            Put(f.At(c.target), "old|", 0600);
            f.Own(c.target);
        }
        ASSERT_EQ(::symlink("keep/scores", f.At("hop").c_str()), 0);
        // The absolute link goes through the working folder's own name in
        // /proc, which the player reaches whatever the folders above allow.
        std::string link = c.link ? c.link : std::string("/proc/self/cwd/") + c.target;
        ASSERT_EQ(::symlink(link.c_str(), f.At(".gorvanstate").c_str()), 0);
        f.Own(".gorvanstate");
        f.Own("hop");
        ChildRun r = RunChild(f, {"save", "new|"});
        EXPECT_EQ(r.code, kSaved) << r.err;
        EXPECT_EQ(Slurp(f.At(c.target)), "new|");
        struct stat st;
        ASSERT_EQ(::lstat(f.At(".gorvanstate").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        if (c.targetExists) EXPECT_EQ(Mode(f.At(c.target)), 0600u);
        EXPECT_TRUE(f.Temps().empty());
    }
}

TEST(StateSafety, AFileOwnedByAnotherUserKeepsItsOwner) {
    // A run with other rights (here: root) over a player's file.
    if (!Root()) GTEST_SKIP() << "needs root to make a file of another user";
    Folder f;
    const std::string state = f.At(".gorvanstate");
    Put(state, "old|", 0600);
    f.Own(".gorvanstate");
    RunOptions opt;
    opt.asPlayer = false;
    ChildRun r = RunChild(f, {"save", "new|"}, opt);
    EXPECT_EQ(r.code, kSaved) << r.err;
    struct stat st;
    ASSERT_EQ(::stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kPlayer);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Slurp(state), "new|");
}

TEST(StateSafety, WhatCannotBeReadIsNeverReplaced) {
    enum Kind { kNoPermission, kPipe, kLinkToEndlessDevice, kFolder, kTooLarge };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {
        {"mode 000", kNoPermission},
        {"a pipe", kPipe},
        {"a link to /dev/zero", kLinkToEndlessDevice},
        {"a folder", kFolder},
        {"2 MiB", kTooLarge},
    };
    const std::string old = "old scores|";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string state = f.At(".gorvanstate");
        std::string big(2 << 20, '5');
        switch (c.kind) {
            case kNoPermission: Put(state, old, 0); f.Own(".gorvanstate"); break;
            case kPipe: ASSERT_EQ(::mkfifo(state.c_str(), 0666), 0); f.Own(".gorvanstate"); break;
            case kLinkToEndlessDevice: ASSERT_EQ(::symlink("/dev/zero", state.c_str()), 0); break;
            case kFolder: ASSERT_EQ(::mkdir(state.c_str(), 0755), 0); f.Own(".gorvanstate"); break;
            case kTooLarge: Put(state, big, 0644); f.Own(".gorvanstate"); break;
        }
        // Loading gives the empty text (defaults) at once and says so.
        ChildRun load = RunChild(f, {"load"});
        EXPECT_EQ(load.code, 0);
        EXPECT_EQ(load.out, "");
        EXPECT_EQ(Lines(load.err), 1) << load.err;
        // A save after such a load, and a save on its own, leave it alone
        // and say so once.
        for (const char* cmd : {"load-then-save", "save-twice"}) {
            ChildRun save = RunChild(f, {cmd, "new|"});
            EXPECT_EQ(save.code, kNotWritten) << cmd << ": " << save.err;
            EXPECT_EQ(Lines(save.err), 1) << cmd << ": " << save.err;
        }
        struct stat st;
        ASSERT_EQ(::lstat(state.c_str(), &st), 0);
        switch (c.kind) {
            case kNoPermission: EXPECT_EQ(Slurp(state), old); break;
            case kPipe: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
            case kLinkToEndlessDevice: EXPECT_TRUE(S_ISLNK(st.st_mode)); break;
            case kFolder: EXPECT_TRUE(S_ISDIR(st.st_mode)); break;
            case kTooLarge: EXPECT_EQ(Slurp(state), big); break;
        }
        EXPECT_TRUE(f.Temps().empty());
    }
}

// Only the game's own temporary files go, whatever else a player keeps
// beside the state file, and never the file the state link points to.
TEST(StateSafety, TemporaryFilesOfKilledSavesGoAtStart) {
    const std::string temp = ".gorvanstate.unfinished-save.";
    struct Case {
        const char* name;
        const char* scores;  // the file holding the scores; .gorvanstate links to it
    } cases[] = {
        {"a plain state file", ".gorvanstate"},
        {"a link to a file named like a backup", ".gorvanstate.scores"},
        {"a link to a file named like a temporary file", ".gorvanstate.unfinished-save.scores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        Put(f.At(c.scores), "kept|");
        f.Own(c.scores);
        if (std::string(c.scores) != ".gorvanstate") {
            ASSERT_EQ(::symlink(c.scores, f.At(".gorvanstate").c_str()), 0);
            f.Own(".gorvanstate");
        }
        std::vector<std::string> players = {".gorvanstate.Ab12Cd", ".gorvanstate.backup", ".gorvanstate.old123",
                                            ".gorvanstate.202401", temp + "Ab12Cd1", temp + "Ab-2Cd",
                                            "other.Ab12Cd"};
        for (const std::string& n : players) {
            Put(f.At(n), "x");
            f.Own(n);
        }
        const std::vector<std::string> stale = {temp + "Ab12Cd", temp + "zzzzzz"};
        for (const std::string& n : stale) {
            Put(f.At(n), "x");
            f.Own(n);
        }
        ChildRun r = RunChild(f, {"load"});
        EXPECT_EQ(r.out, "kept|");
        EXPECT_EQ(r.err, "");
        for (const std::string& n : players) EXPECT_EQ(Slurp(f.At(n)), "x") << n;
        EXPECT_EQ(Slurp(f.At(c.scores)), "kept|");
        for (const std::string& n : stale) EXPECT_NE(::access(f.At(n).c_str(), F_OK), 0) << n << " was left";
    }
}

// Waits up to ten seconds for a file to exist.
bool Appears(const std::string& path) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Copy A saves a finished game and stalls inside its save (its flush waits,
// as on a slow disk, while it holds the lock). Copy B starts meanwhile and
// finishes a game: its start must not remove A's temporary file, its save
// must not write (or A's rename would then replace B's game), and it saves
// its game once A is done. Both games end up in the file; the same when the
// two copies run in different folders whose state files link to one file.
TEST(StateSafety, CopiesTakeTurnsThroughTheLock) {
    struct Case {
        const char* name;
        const char* a;       // A's working folder
        const char* b;       // B's working folder
        const char* scores;  // the file holding the scores
        const char* home;    // an installed game's data home, made by the first save
    } cases[] = {
        {"one folder", "", "", ".gorvanstate", nullptr},
        {"two folders linking to one file", "one", "two", "shared/scores", nullptr},
        {"an installed game's first save", "", "", "home/zorbel/.gorvanstate", "home/zorbel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        std::string up;
        for (const char* d : {"sig", "one", "two", "shared"}) {
            ASSERT_EQ(::mkdir(f.At(d).c_str(), 0755), 0);
            f.Own(d);
        }
        const std::string start = c.home ? "" : "start|";
        if (!c.home) {
            Put(f.At(c.scores), start);
            f.Own(c.scores);
        }
        std::vector<std::string> home;
        if (c.home) home = {"--home", c.home};
        auto args = [&](std::vector<std::string> more) {
            std::vector<std::string> all = home;
            all.insert(all.end(), more.begin(), more.end());
            return all;
        };
        if (std::string(c.a) != "") {
            up = "../";
            for (const char* d : {"one", "two"}) {
                std::string link = std::string(d) + "/.gorvanstate";
                ASSERT_EQ(::symlink((up + c.scores).c_str(), f.At(link).c_str()), 0);
                f.Own(link);
            }
        }
        const std::string scoresFolder = f.At(c.scores).substr(0, f.At(c.scores).rfind('/'));
        auto tempsThere = [&]() {
            std::string cmd = "ls -A '" + scoresFolder + "' | grep -c '^.gorvanstate.unfinished-save' > '" + f.out +
                              "/count'";
            if (std::system(cmd.c_str()) == -1) return -1;
            return std::atoi(Slurp(f.out + "/count").c_str());
        };

        RunOptions a;
        a.cwd = c.a;
        a.hold = up + "sig/go";  // relative: the player cannot reach the scratch folder by name
        pid_t first = Spawn(f, args({"append", "A|"}), a, "a");
        ASSERT_TRUE(Appears(f.At("sig/go.held"))) << "A reached its flush";
        EXPECT_EQ(tempsThere(), 1) << "A's temporary file is there";

        RunOptions b;
        b.cwd = c.b;
        ChildRun load = RunChild(f, args({"load"}), b);
        EXPECT_EQ(load.out, start) << "B reads the file as it was";
        EXPECT_EQ(tempsThere(), 1) << "B's start left A's temporary file alone";

        pid_t second = Spawn(f, args({"append", "B|", up + "sig/again"}), b, "b");
        ASSERT_TRUE(Appears(f.out + "/stdoutb") && [&] {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (Slurp(f.out + "/stdoutb").empty() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return !Slurp(f.out + "/stdoutb").empty();
        }()) << "B tried to save";
        EXPECT_EQ(Slurp(f.out + "/stdoutb"), std::to_string(kNotWritten) + "\n") << "B wrote nothing while A saved";

        Put(f.At("sig/go"), "");
        ChildRun ra = Finish(f, first, "a");
        EXPECT_EQ(ra.code, kSaved) << ra.err;
        EXPECT_EQ(ra.err, "");
        Put(f.At("sig/again"), "");
        ChildRun rb = Finish(f, second, "b");
        EXPECT_EQ(rb.code, kSaved) << rb.err;
        EXPECT_EQ(Lines(rb.err), 1) << rb.err;
        EXPECT_NE(rb.err.find("another copy of the game is saving"), std::string::npos) << rb.err;
        EXPECT_EQ(Slurp(f.At(c.scores)), start + "A|B|");
        EXPECT_EQ(tempsThere(), 0);
    }
}

// Files beside the state file: a save replaces the text whole, appends add
// lines to the same file (the earlier bytes and the file itself stay, a cut
// last line is ended first), a load reads what is there, a removal leaves
// nothing, and no temporary file stays behind.
TEST(SideFiles, RoundTripAppendAndRemove) {
    Folder f;
    ChildRun save = RunChild(f, {"sidesave", ".gorvangame", "v1\nboard 1 2 3\n"});
    EXPECT_EQ(save.code, kSaved) << save.err;
    EXPECT_EQ(Slurp(f.At(".gorvangame")), "v1\nboard 1 2 3\n");
    EXPECT_EQ(RunChild(f, {"sideload", ".gorvangame"}).out, "v1\nboard 1 2 3\n");
    save = RunChild(f, {"sidesave", ".gorvangame", "v1\nshort\n"});
    EXPECT_EQ(save.code, kSaved) << save.err;
    EXPECT_EQ(Slurp(f.At(".gorvangame")), "v1\nshort\n");
    EXPECT_FALSE(::access(f.At(".gorvanstate").c_str(), F_OK) == 0) << "the state file is not made";

    Put(f.At(".gorvanlog"), "first\nsecond", 0640);  // an append cut short
    f.Own(".gorvanlog");
    struct stat before, after;
    ASSERT_EQ(::stat(f.At(".gorvanlog").c_str(), &before), 0);
    ChildRun append = RunChild(f, {"sideappend", ".gorvanlog", "third", "fourth"});
    EXPECT_EQ(append.code, kSaved) << append.err;
    append = RunChild(f, {"sideappend", ".gorvanlog", "fifth"});
    EXPECT_EQ(append.code, kSaved) << append.err;
    EXPECT_EQ(Slurp(f.At(".gorvanlog")), "first\nsecond\nthird\nfourth\nfifth\n");
    ASSERT_EQ(::stat(f.At(".gorvanlog").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "appends add to the file, never replace it";
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    append = RunChild(f, {"sideappend", ".gorvanlog", "two\nlines"});
    EXPECT_EQ(append.code, kNotWritten);
    EXPECT_EQ(Lines(append.err), 1) << append.err;
    EXPECT_EQ(Slurp(f.At(".gorvanlog")), "first\nsecond\nthird\nfourth\nfifth\n");
    append = RunChild(f, {"sideappend", ".gorvannew", "only"});
    EXPECT_EQ(append.code, kSaved) << append.err;
    EXPECT_EQ(Slurp(f.At(".gorvannew")), "only\n");

    ChildRun remove = RunChild(f, {"sideremove", ".gorvangame"});
    EXPECT_EQ(remove.code, kSaved) << remove.err;
    EXPECT_NE(::access(f.At(".gorvangame").c_str(), F_OK), 0);
    remove = RunChild(f, {"sideremove", ".gorvangame"});
    EXPECT_EQ(remove.code, kSaved) << "what is gone is removed: " << remove.err;
    EXPECT_EQ(remove.err, "");
    EXPECT_TRUE(f.Temps().empty());
}

// A file beside the state file that exists but cannot be read is never
// replaced, added to or removed, and that is said once per run.
TEST(SideFiles, WhatCannotBeReadIsNeverReplaced) {
    enum Kind { kNoPermission, kFolder, kTooLarge };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {
        {"mode 000", kNoPermission},
        {"a folder", kFolder},
        {"17 MiB", kTooLarge},
    };
    const std::string old = "v1\nold game\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string file = f.At(".gorvangame");
        std::string big(17 << 20, '5');
        switch (c.kind) {
            case kNoPermission: Put(file, old, 0); f.Own(".gorvangame"); break;
            case kFolder: ASSERT_EQ(::mkdir(file.c_str(), 0755), 0); f.Own(".gorvangame"); break;
            case kTooLarge: Put(file, big, 0644); f.Own(".gorvangame"); break;
        }
        ChildRun load = RunChild(f, {"sideload", ".gorvangame"});
        EXPECT_EQ(load.out, "");
        EXPECT_EQ(Lines(load.err), 1) << load.err;
        EXPECT_NE(load.err.find(".gorvangame"), std::string::npos) << load.err;
        for (std::vector<std::string> cmd : {std::vector<std::string>{"sidesave", ".gorvangame", "new"},
                                             std::vector<std::string>{"sideappend", ".gorvangame", "a", "b"},
                                             std::vector<std::string>{"sideremove", ".gorvangame"}}) {
            ChildRun r = RunChild(f, cmd);
            EXPECT_EQ(r.code, kNotWritten) << cmd[0] << ": " << r.err;
            EXPECT_EQ(Lines(r.err), 1) << cmd[0] << ": " << r.err;
        }
        struct stat st;
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        switch (c.kind) {
            case kNoPermission: EXPECT_EQ(Slurp(file), old); break;
            case kFolder: EXPECT_TRUE(S_ISDIR(st.st_mode)); break;
            case kTooLarge: EXPECT_EQ(Slurp(file), big); break;
        }
        EXPECT_TRUE(f.Temps().empty());
    }
}

// Only plain file names are taken: anything that would reach another
// folder or the state file's own names is refused with one message, and
// nothing is written anywhere.
TEST(SideFiles, NamesThatAreNotPlainAreRefused) {
    for (const char* bad : {"", ".", "..", "../escaped", "sub/file", ".gorvanstate", ".gorvanstate.damaged"}) {
        SCOPED_TRACE(bad);
        Folder f;
        ASSERT_EQ(::mkdir(f.At("sub").c_str(), 0755), 0);
        f.Own("sub");
        Put(f.At(".gorvanstate"), "scores|", 0644);
        f.Own(".gorvanstate");
        for (std::vector<std::string> cmd : {std::vector<std::string>{"sidesave", bad, "new"},
                                             std::vector<std::string>{"sideappend", bad, "line"},
                                             std::vector<std::string>{"sideremove", bad}}) {
            ChildRun r = RunChild(f, cmd);
            EXPECT_EQ(r.code, kNotWritten) << cmd[0] << ": " << r.err;
            EXPECT_NE(r.err.find("is not a plain file name"), std::string::npos) << cmd[0] << ": " << r.err;
            EXPECT_EQ(Lines(r.err), 1) << "said once for the load and the write: " << r.err;
        }
        EXPECT_EQ(Slurp(f.At(".gorvanstate")), "scores|");
        EXPECT_NE(::access(f.At("sub/file").c_str(), F_OK), 0);
        EXPECT_NE(::access((f.path + "/../escaped").c_str(), F_OK), 0);
        EXPECT_TRUE(f.Temps().empty());
    }
}

}  // namespace
