// The choice between the start folder's data and an installed game's
// folders, and the state file in the player's data home.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/paths.h"
#include "tests/host/host_test_util.h"

namespace {

bool IsFolder(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

unsigned Mode(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
}

// Puts the chosen locations in force for one test and restores the start
// folder's choice afterwards.
// The files the game cannot run without, as the game loads them (framework
// default font; common icons and buttons; the text font; title and pieces).
const char* const kNeeded[] = {"vexa_font.png", "common/icons.png", "common/Buttons.png", "fonts/editundo.png",
                               "logo.png",      "pegs.png",         "body.png",           "hat.png",
                               "top.png",       "pants.png",        "shoes.png"};

// A folder holding the needed files (empty ones), all but `except`.
void MakeGameData(const std::string& folder, const std::vector<std::string>& except = {}) {
    for (const char* f : kNeeded) {
        bool skip = false;
        for (const std::string& e : except) skip = skip || std::string(f).compare(0, e.size(), e) == 0;
        if (skip) continue;
        std::string path = folder + "/" + f;
        ASSERT_EQ(system(("mkdir -p \"$(dirname '" + path + "')\" && touch '" + path + "'").c_str()), 0);
    }
}

struct LocationsInForce {
    explicit LocationsInForce(const BBHostLocations& l) { bb_set_locations(l); }
    ~LocationsInForce() { bb_set_locations(bb_build_folder_locations()); }
};

TEST(Locations, InstalledDataFolderBesideTheExecutablesFolder) {
    struct { const char* exe; const char* data; } cases[] = {
        {"/usr/games/zorbel", "/usr/share/zorbel/data"},
        {"/home/p/.local/bin/zorbel", "/home/p/.local/share/zorbel/data"},
        {"/opt/z//bin/zorbel", "/opt/z/share/zorbel/data"},
        {"/bin/zorbel", "/share/zorbel/data"},
        {"bin/zorbel", "./share/zorbel/data"},
        {"zorbel", ""},
        {"", ""},
    };
    for (auto c : cases) EXPECT_EQ(bb_installed_data_dir(c.exe), c.data) << c.exe;
}

TEST(Locations, DataHomeFromTheEnvironment) {
    struct { const char* xdg; const char* home; const char* want; } cases[] = {
        {"/x/data", "/home/p", "/x/data"},
        {nullptr, "/home/p", "/home/p/.local/share"},
        {"", "/home/p", "/home/p/.local/share"},
        {"relative/data", "/home/p/", "/home/p/.local/share"},  // a relative one is invalid
        {nullptr, "/", "/.local/share"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (auto c : cases)
        EXPECT_EQ(bb_user_data_home(c.xdg, c.home), c.want)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(Locations, StartFolderFirstThenTheInstalledFolder) {
    TempCwd tmp;
    const std::string prefix = tmp.path + "/prefix";
    BBLocationInputs in;
    in.executable = prefix + "/bin/zorbel";
    in.xdgDataHome = "/xdg";
    in.home = "/home/p";
    BBHostLocations got;
    std::vector<std::string> tried;

    // Neither folder exists: both are named, in the order they were tried.
    EXPECT_FALSE(bb_choose_locations_from(in, &got, &tried));
    EXPECT_EQ(tried, (std::vector<std::string>{"./data", prefix + "/share/zorbel/data"}));

    // An installed folder that lacks part of the game's data is not taken.
    MakeGameData(prefix + "/share/zorbel/data", {"pegs.png"});
    EXPECT_FALSE(bb_choose_locations_from(in, &got, &tried));
    EXPECT_EQ(tried, (std::vector<std::string>{"./data", prefix + "/share/zorbel/data"}));

    // The installed folder: scores in the data home.
    MakeGameData(prefix + "/share/zorbel/data");
    ASSERT_TRUE(bb_choose_locations_from(in, &got, &tried));
    EXPECT_TRUE(got.installed);
    EXPECT_EQ(got.dataDir, prefix + "/share/zorbel/data");
    EXPECT_EQ(got.StateFile(), "/xdg/zorbel/.gorvanstate");

    // A data folder in the start folder wins, and everything stays there.
    in.startFolderHasData = true;
    ASSERT_TRUE(bb_choose_locations_from(in, &got, &tried));
    EXPECT_FALSE(got.installed);
    EXPECT_EQ(got.dataDir, "./data");
    EXPECT_EQ(got.StateFile(), "./.gorvanstate");
}

// A data folder is the game's only when it holds every needed file; what it
// lacks is named: a missing sub-folder once, otherwise each missing file.
TEST(Locations, OnlyAWholeDataFolderCounts) {
    TempCwd tmp;
    EXPECT_FALSE(bb_start_folder_has_game_data()) << "no data folder";
    ASSERT_EQ(mkdir("data", 0755), 0);
    EXPECT_FALSE(bb_start_folder_has_game_data()) << "an unrelated, empty data folder";
    EXPECT_EQ(bb_missing_game_data("data"),
              (std::vector<std::string>{"vexa_font.png", "common/", "fonts/", "logo.png", "pegs.png", "body.png",
                                        "hat.png", "top.png", "pants.png", "shoes.png"}));
    struct Case {
        std::vector<std::string> left_out;
        std::vector<std::string> missing;
    } cases[] = {
        {{"common/"}, {"common/"}},
        {{"fonts/"}, {"fonts/"}},
        {{"common/Buttons.png", "shoes.png"}, {"common/Buttons.png", "shoes.png"}},
        {{"vexa_font.png"}, {"vexa_font.png"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(system("rm -rf data && mkdir data"), 0);
        MakeGameData("data", c.left_out);
        EXPECT_EQ(bb_missing_game_data("data"), c.missing) << c.missing.size();
        EXPECT_EQ(bb_start_folder_has_game_data(), c.missing.empty()) << c.missing.size();
    }
    // A folder in a file's place is not the file.
    ASSERT_EQ(system("rm data/pegs.png && mkdir data/pegs.png"), 0);
    EXPECT_EQ(bb_missing_game_data("data"), std::vector<std::string>{"pegs.png"});
    EXPECT_FALSE(bb_start_folder_has_game_data());
}

// Folder names are bytes: any name, UTF-8 or not, comes back byte for byte;
// valid UTF-8 reads as its characters, and each stray byte as one unit
// 0xDC00 + byte.
TEST(Locations, FolderNamesRoundTripAsBytes) {
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"/home/caf\xe9/zorbel", u"/home/caf\xdce9/zorbel"},                 // Latin-1
        {"/home/caf\xc3\xa9", u"/home/caf\u00e9"},                           // UTF-8
        {"/x/\xe2\x82\xac\xf0\x9f\x8e\xb2", u"/x/\u20ac\xd83c\xdfb2"},   // three and four bytes
        {"\xc3", u"\xdcc3"},                                                // cut short
        {"\xe2\x82/", u"\xdce2\xdc82/"},                                   // cut short before '/'
        {"\xc0\xaf", u"\xdcc0\xdcaf"},                                     // overlong '/'
        {"\xed\xa0\x80", u"\xdced\xdca0\xdc80"},                          // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},               // beyond U+10FFFF
        {"\x80\xff\xfe", u"\xdc80\xdcff\xdcfe"},                          // stray bytes
        {"\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},                          // an encoded escape unit
    };
    for (const Case& c : cases) {
        String text = bb_path_text(c.bytes);
        EXPECT_EQ(U(text), c.text) << c.bytes;
        std::string back;
        ASSERT_TRUE(bb_path_bytes(text, &back)) << c.bytes;
        EXPECT_EQ(back, c.bytes);
    }
    std::string out;
    EXPECT_FALSE(bb_path_bytes(String(u"a\0b", 3), &out)) << "no file name holds a NUL";
}

// A data folder under a Latin-1 name opens its files.
TEST(Locations, DataFolderWithALatin1NameOpensItsFiles) {
    TempCwd tmp;
    const std::string folder = tmp.path + "/caf\xe9/data";
    ASSERT_EQ(system(("mkdir -p '" + folder + "' && printf abc > '" + folder + "/a.txt'").c_str()), 0);
    BBHostLocations l = bb_build_folder_locations();
    l.dataDir = folder;
    LocationsInForce in(l);
    BBDesktopHost game;
    int length = 0;
    unsigned char* data = game.LoadData(S(u"gorvan://data/a.txt"), &length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(length)), "abc");
    free(data);
}

TEST(Locations, InstalledPathsMapIntoTheChosenFolders) {
    BBHostLocations l;
    l.dataDir = "/opt/zorbel/share/zorbel/data";
    l.stateDir = "/home/p/.local/share/zorbel";
    l.installed = true;
    LocationsInForce in(l);
    BBDesktopHost game;
    EXPECT_EQ(U(game.PathToFilePath(S(u"gorvan://data/fonts/a.png"))), u"/opt/zorbel/share/zorbel/data/fonts/a.png");
    EXPECT_EQ(U(game.PathToFilePath(S(u"gorvan://internal/x"))), u"/home/p/.local/share/zorbel/internal/x");
    EXPECT_EQ(U(game.PathToFilePath(S(u"gorvan://other/x"))), u"");
    EXPECT_EQ(U(game.PathToFilePath(S(u"images/a.png"))), u"images/a.png");
}

TEST(Locations, StateFileInTheDataHomeCreatesItsFoldersOwnerOnly) {
    TempCwd tmp;
    BBHostLocations l;
    l.dataDir = tmp.path + "/data-elsewhere";
    l.stateDir = tmp.path + "/home/.local/share/zorbel";
    l.installed = true;
    LocationsInForce in(l);
    BBGame game;

    EXPECT_EQ(U(game.LoadState()), u"") << "no file yet";
    EXPECT_FALSE(IsFolder(tmp.path + "/home")) << "reading creates nothing";
    ASSERT_EQ(game.SaveState(S(u"1|2|\u00e9|")), 0);
    for (const char* f : {"/home", "/home/.local", "/home/.local/share", "/home/.local/share/zorbel"})
        EXPECT_EQ(Mode(tmp.path + f), 0700u) << f;
    EXPECT_EQ(ReadFile(l.StateFile()), (std::vector<unsigned char>{'1', '|', '2', '|', 0xC3, 0xA9, '|'}));
    EXPECT_EQ(U(game.LoadState()), u"1|2|\u00e9|");
    EXPECT_FALSE(IsFolder(tmp.path + "/.gorvanstate")) << "nothing in the start folder";
    EXPECT_TRUE(ReadFile(tmp.path + "/.gorvanstate").empty());

    // A folder that exists already keeps its permissions.
    ASSERT_EQ(chmod(l.stateDir.c_str(), 0750), 0);
    ASSERT_EQ(game.SaveState(S(u"3|")), 0);
    EXPECT_EQ(Mode(l.stateDir), 0750u);
    EXPECT_EQ(U(game.LoadState()), u"3|");
}

// Why the scores' folder cannot be made is found without making anything.
TEST(Locations, StateFolderProblemNamesWhatIsInTheWay) {
    TempCwd tmp;
    WriteFile("blocker", {'x'});
    struct Case {
        std::string stateDir, problem;
    } cases[] = {
        {tmp.path + "/blocker/zorbel", tmp.path + "/blocker: Not a directory"},
        {tmp.path + "/blocker/a/b/zorbel", tmp.path + "/blocker: Not a directory"},
        {tmp.path + "/home/.local/share/zorbel", ""},
        {tmp.path, ""},
        {".", ""},
    };
    for (const Case& c : cases) {
        BBHostLocations l = bb_build_folder_locations();
        l.stateDir = c.stateDir;
        l.installed = true;
        LocationsInForce in(l);
        EXPECT_EQ(bb_state_folder_problem(), c.problem) << c.stateDir;
    }
    EXPECT_FALSE(IsFolder(tmp.path + "/home")) << "nothing is made";
}

TEST(Locations, StateFolderThatCannotBeMadeFailsTheSave) {
    TempCwd tmp;
    WriteFile("blocker", {'x'});
    BBHostLocations l;
    l.dataDir = tmp.path;
    l.stateDir = tmp.path + "/blocker/zorbel";  // below a plain file
    l.installed = true;
    LocationsInForce in(l);
    BBGame game;
    EXPECT_EQ(game.SaveState(S(u"1|")), -1);
    EXPECT_EQ(U(game.LoadState()), u"");
    EXPECT_EQ(ReadFile("blocker"), (std::vector<unsigned char>{'x'}));
}

}  // namespace
