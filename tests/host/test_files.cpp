// Paths, whole-file loads and the state file, in a temporary folder.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include "tests/host/host_test_util.h"

namespace {

// Copies the characters as unsigned bytes, with no terminator added.
std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// Names in the current folder that start with the given prefix.
std::vector<std::string> FilesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    DIR* d = opendir(".");
    // An unreadable folder gives an empty list, the same answer as no match.
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) == 0) out.push_back(n);
    }
    closedir(d);
    return out;
}

TEST(Paths, DesktopMapping) {
    BBDesktopHost game;
    // The data, internal and external roots map to the same name under "./"; any other root or a
    // bare scheme gives an empty path, the scheme is matched case-sensitively, and a plain
    // relative path passes through.
    struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"gorvan://data/images/a.png", u"./data/images/a.png"},
        {u"gorvan://internal/x", u"./internal/x"},
        {u"gorvan://external/y/z", u"./external/y/z"},
        {u"gorvan://other/x", u""},
        {u"gorvan:", u""},
        {u"Gorvan://data/a", u"Gorvan://data/a"},  // case-sensitive
        {u"images/a.png", u"images/a.png"},
        {u"", u""},
    };
    for (auto c : cases) EXPECT_EQ(U(game.PathToFilePath(S(c.in))), std::u16string(c.out)) << std::string(String(c.in).ToCString<char>());
    // The base class maps nothing, not even a plain relative path.
    BBGame plain;
    EXPECT_EQ(plain.PathToFilePath(S(u"images/a.png")).Length(), 0);
}

TEST(Paths, FixDataPath) {
    // A path stays as it is when it starts with "./" or "/" or has a ':' before its first '/';
    // "a/b:/c" has its slash first and so gets the data prefix, and an empty path becomes the bare
    // prefix.
    struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"title.png", u"gorvan://data/title.png"},
        {u"./title.png", u"./title.png"},
        {u"/title.png", u"/title.png"},
        {u"gorvan://data/title.png", u"gorvan://data/title.png"},
        {u"c:/title.png", u"c:/title.png"},
        {u"a/b:/c", u"gorvan://data/a/b:/c"},
        {u"", u"gorvan://data/"},
    };
    for (auto c : cases) EXPECT_EQ(U(bb_data_FixDataPath(S(c.in))), std::u16string(c.out));
}

TEST(Files, OpenFileTakesUtf16NamesAsUtf8) {
    TempCwd tmp;
    BBDesktopHost game;
    // The file is created under the UTF-8 bytes of the name the next line passes in UTF-16,
    // including a character that UTF-16 stores as a surrogate pair.
    WriteFile("\xC3\xA9t\xC3\xA9-\xE2\x82\xAC-\xF0\x9F\x98\x80.txt", Bytes("hi"));
    FILE* f = game.OpenFile(S(u"\u00E9t\u00E9-\u20AC-\U0001F600.txt"), S(u"rb"));
    ASSERT_NE(f, nullptr);
    // Three zeroed bytes, so the two bytes read end as a terminated string for EXPECT_STREQ.
    char buf[3] = {0};
    EXPECT_EQ(std::fread(buf, 1, 2, f), 2u);
    EXPECT_STREQ(buf, "hi");
    std::fclose(f);
    EXPECT_EQ(game.OpenFile(S(u"gorvan://other/x"), S(u"rb")), nullptr);
    EXPECT_EQ(game.OpenFile(S(u"missing.txt"), S(u"rb")), nullptr);
    const char16_t withNul[] = {u'h', u'i', 0, u'x'};
    EXPECT_EQ(game.OpenFile(String(withNul, 4), S(u"rb")), nullptr);
    BBGame plain;  // maps nothing
    EXPECT_EQ(plain.OpenFile(S(u"\u00E9t\u00E9-\u20AC-\U0001F600.txt"), S(u"rb")), nullptr);
}

TEST(Files, LoadDataReadsWholeFilesAndForcesASweep) {
    TempCwd tmp;
    BBDesktopHost game;
    mkdir("data", 0777);
    // Sizes include empty, one byte, and just under, at and over 4096, plus a file of several such
    // blocks.
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(20000)}) {
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = (unsigned char)(i * 31 + 7);
        WriteFile("data/blob.bin", bytes);
        gc_force_sweep = false;
        // Starts at -1 so a call that leaves length unset fails the check.
        int length = -1;
        unsigned char* p = game.LoadData(S(u"gorvan://data/blob.bin"), &length);
        ASSERT_NE(p, nullptr) << size;  // an empty file is a valid, empty buffer
        EXPECT_EQ(length, int(size));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), p));
        EXPECT_TRUE(gc_force_sweep);
        std::free(p);
    }
    gc_force_sweep = false;
    int length = 77;
    EXPECT_EQ(game.LoadData(S(u"gorvan://data/none.bin"), &length), nullptr);
    EXPECT_EQ(game.LoadData(S(u"gorvan://elsewhere/blob.bin"), &length), nullptr);
    // Neither failing call wrote length.
    EXPECT_EQ(length, 77);
    EXPECT_FALSE(gc_force_sweep);
}

TEST(Files, LoadStringHonoursMarksAndMissingIsEmpty) {
    TempCwd tmp;
    BBDesktopHost game;
    // Each file holds the same two characters after its byte-order mark: UTF-16 little-endian,
    // UTF-16 big-endian and UTF-8.
    WriteFile("le.txt", {0xFF, 0xFE, 'A', 0, 0xAC, 0x20});
    WriteFile("be.txt", {0xFE, 0xFF, 0, 'A', 0x20, 0xAC});
    WriteFile("u8.txt", {0xEF, 0xBB, 0xBF, 'A', 0xE2, 0x82, 0xAC});
    EXPECT_EQ(U(game.LoadString(S(u"le.txt"))), u"A\u20AC");
    EXPECT_EQ(U(game.LoadString(S(u"be.txt"))), u"A\u20AC");
    EXPECT_EQ(U(game.LoadString(S(u"u8.txt"))), u"A\u20AC");
    EXPECT_EQ(game.LoadString(S(u"missing.txt")).Length(), 0);
    EXPECT_EQ(game.LoadString(S(u"gorvan://other/le.txt")).Length(), 0);
}

TEST(StateFile, RoundTripOfNonAsciiTextAsUtf8WithoutMark) {
    TempCwd tmp;
    BBDesktopHost game;
    EXPECT_EQ(game.LoadState().Length(), 0);  // first run
    const char16_t* text = u"scores:\u00E9\u20AC\u65E5\u672C;9,4,1";
    // 0 means the state was written.
    EXPECT_EQ(game.SaveState(S(text)), 0);
    EXPECT_EQ(U(game.LoadState()), std::u16string(text));
    EXPECT_EQ(ReadFile(".gorvanstate"),
              Bytes("scores:\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5\xE6\x9C\xAC;9,4,1"));
    EXPECT_EQ(game.SaveState(S(u"second")), 0);
    EXPECT_EQ(U(game.LoadState()), u"second");
    // An empty string is still a successful save, of a zero-length file.
    EXPECT_EQ(game.SaveState(String()), 0);  // an empty state is an empty file
    EXPECT_TRUE(ReadFile(".gorvanstate").empty());
    // No temporary file named after the state file plus a dot is left behind.
    EXPECT_EQ(FilesStartingWith(".gorvanstate."), std::vector<std::string>{});
    struct stat st;
    ASSERT_EQ(stat(".gorvanstate", &st), 0);
    // umask can only be read by setting it, so it is set to 0 and restored at once; the file must
    // have the mode a plain create gives, 0666 less the mask.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(StateFile, Utf16FileWithMarkLoads) {
    TempCwd tmp;
    BBDesktopHost game;
    WriteFile(".gorvanstate", {0xFF, 0xFE, 'o', 0, 'k', 0, 0xE9, 0});
    EXPECT_EQ(U(game.LoadState()), u"ok\u00E9");
}

TEST(StateFile, UncreatableFileGivesMinusOneAndLeavesNothingBehind) {
    // The state file's name is taken by a folder: the new file cannot be put
    // in place.
    {
        TempCwd tmp;
        BBDesktopHost game;
        ASSERT_EQ(mkdir(".gorvanstate", 0777), 0);
        EXPECT_EQ(game.SaveState(S(u"x")), -1);
        EXPECT_EQ(FilesStartingWith(".gorvanstate."), std::vector<std::string>{});
    }
    // The working folder itself is gone: nothing can be created in it.
    {
        TempCwd tmp;
        BBDesktopHost game;
        ASSERT_EQ(mkdir("gone", 0777), 0);
        ASSERT_EQ(chdir("gone"), 0);
        // Removes the working folder by absolute path while still inside it, so nothing can be
        // created there.
        ASSERT_EQ(rmdir((tmp.path + "/gone").c_str()), 0);
        EXPECT_EQ(game.SaveState(S(u"x")), -1);
        ASSERT_EQ(chdir(tmp.path.c_str()), 0);
        // Back in the temporary folder, neither the state file nor any temporary file may exist.
        EXPECT_EQ(FilesStartingWith(".gorvanstate"), std::vector<std::string>{});
    }
}

TEST(StateFile, ShortWriteGivesMinusTwoAndKeepsTheOldFile) {
    TempCwd tmp;
    BBDesktopHost game;
    ASSERT_EQ(game.SaveState(S(u"old scores")), 0);
    // A child whose file size limit is 1000 bytes stands in for a full disk.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Writes past 1000 bytes fail, and a 5000-character state needs at least 5000 bytes in
        // UTF-8, so the write comes up short.
        rlimit lim = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::u16string big(5000, u'z');
        int rc = game.SaveState(String(big.data(), int(big.size())));
        // Exits 0 for -2 and 10 + rc + 2 otherwise, so -1 gives 11 and 0 gives 12, telling the
        // parent which code came back; _exit skips the child's exit handlers and test teardown.
        _exit(rc == -2 ? 0 : 10 + (rc + 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent still reads the state saved before the failed write.
    EXPECT_EQ(U(game.LoadState()), u"old scores");
    EXPECT_EQ(FilesStartingWith(".gorvanstate."), std::vector<std::string>{});
}

}  // namespace
