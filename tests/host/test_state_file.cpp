// The state file under hostile conditions, each run through the real host in
// a child process (host_state_child): a read-only folder, a nearly full disk
// (full_disk_shim preloaded), symbolic links, files that cannot be read and
// temporary files left by killed saves. When the tests run as root the child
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
    std::vector<std::string> Temps() const {
        std::vector<std::string> names;
        std::string cmd = "ls -A '" + path + "' > '" + out + "/ls'";
        if (std::system(cmd.c_str()) != 0) return names;
        std::string list = Slurp(out + "/ls");
        size_t at = 0;
        while (at < list.size()) {
            size_t nl = list.find('\n', at);
            std::string n = list.substr(at, nl - at);
            if (n.rfind(".gorvanstate.", 0) == 0) names.push_back(n);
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
    long long diskFree = -1;  // >= 0: the shim's budget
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
        int dir = ::open(f.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int exe = ::open(HOST_STATE_CHILD, O_RDONLY | O_CLOEXEC);
        if (o < 0 || e < 0 || dir < 0 || exe < 0) _exit(3);
        ::dup2(o, 1);
        ::dup2(e, 2);
        if (opt.diskFree >= 0) {
            // Left open across the exec: the loader reads it by descriptor.
            int shim = ::open(FULL_DISK_SHIM, O_RDONLY);
            if (shim < 0) _exit(3);
            ::setenv("LD_PRELOAD", ("/proc/self/fd/" + std::to_string(shim)).c_str(), 1);
            ::setenv("ZORBEL_TEST_DISK_FREE", std::to_string(opt.diskFree).c_str(), 1);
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

TEST(StateSafety, ReadOnlyFolderWithWritableFileIsRewrittenInPlace) {
    Folder f;
    const std::string state = f.At(".gorvanstate");
    Put(state, "old scores, quite a long line of them|", 0640);
    f.Own(".gorvanstate");
    ASSERT_EQ(::chmod(f.path.c_str(), 0555), 0);
    // Shorter, then longer than what the file held.
    for (std::string text : {std::string("new|"), std::string(200, '7') + "|"}) {
        ChildRun r = RunChild(f, {"save", text});
        EXPECT_EQ(r.code, kSaved) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Slurp(state), text);
        EXPECT_EQ(Mode(state), 0640u);
    }
    EXPECT_TRUE(f.Temps().empty());
}

TEST(StateSafety, FullDiskKeepsTheOldScoresAndIsReportedOnce) {
    struct Case {
        const char* name;
        bool readOnlyFolder;  // in place instead of through a temporary file
        long long free;
    } cases[] = {
        {"temporary file, no room at all", false, 0},
        {"temporary file, room for part of it", false, 50},
        {"in place, no room to grow", true, 0},
        {"in place, room for part of the growth", true, 50},
    };
    const std::string old = "old scores|1|2|3|";
    const std::string text = std::string(300, '9') + "|";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string state = f.At(".gorvanstate");
        Put(state, old, 0600);
        f.Own(".gorvanstate");
        if (c.readOnlyFolder) ASSERT_EQ(::chmod(f.path.c_str(), 0555), 0);
        RunOptions opt;
        opt.diskFree = c.free;
        ChildRun r = RunChild(f, {"save2", text}, opt);
        EXPECT_EQ(r.code, kShort) << r.err;
        EXPECT_EQ(Slurp(state), old);
        EXPECT_EQ(Mode(state), 0600u);
        EXPECT_EQ(Lines(r.err), 1) << "two failed saves are reported once: " << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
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
        for (const char* cmd : {"loadsave", "save2"}) {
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

TEST(StateSafety, TemporaryFilesOfKilledSavesGoAtStart) {
    Folder f;
    Put(f.At(".gorvanstate"), "kept|");
    for (const char* n : {".gorvanstate.Ab12Cd", ".gorvanstate.zzzzzz", ".gorvanstate.keepme1",
                          ".gorvanstate.bak", "other.Ab12Cd"}) {
        Put(f.At(n), "x");
        f.Own(n);
    }
    ChildRun r = RunChild(f, {"load"});
    EXPECT_EQ(r.out, "kept|");
    EXPECT_EQ(r.err, "");
    std::vector<std::string> left = f.Temps();
    EXPECT_EQ(left, (std::vector<std::string>{".gorvanstate.bak", ".gorvanstate.keepme1"}));
    EXPECT_EQ(Slurp(f.At("other.Ab12Cd")), "x");
}

TEST(StateSafety, CopiesTakeTurnsThroughTheLock) {
    // Each copy reads the state, takes its time, and writes what it read
    // plus its own part; the second starts while the first holds the lock,
    // so it must read what the first wrote.
    Folder f;
    Put(f.At(".gorvanstate"), "start|");
    f.Own(".gorvanstate");
    pid_t first = Spawn(f, {"append", "A|", "400"}, {}, "a");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pid_t second = Spawn(f, {"append", "B|", "0"}, {}, "b");
    ChildRun a = Finish(f, first, "a"), b = Finish(f, second, "b");
    EXPECT_EQ(a.code, kSaved) << a.err;
    EXPECT_EQ(b.code, kSaved) << b.err;
    std::string both = Slurp(f.At(".gorvanstate"));
    // (On a very slow start the second may get in first: still nothing lost.)
    EXPECT_TRUE(both == "start|A|B|" || both == "start|B|A|") << both;
}

}  // namespace
