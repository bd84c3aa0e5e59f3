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

    // The installed folder: scores in the data home.
    ASSERT_EQ(system(("mkdir -p '" + prefix + "/share/zorbel/data'").c_str()), 0);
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

TEST(Locations, OnlyTheGamesOwnDataFolderInTheStartFolderCounts) {
    TempCwd tmp;
    EXPECT_FALSE(bb_start_folder_has_game_data()) << "no data folder";
    ASSERT_EQ(mkdir("data", 0755), 0);
    EXPECT_FALSE(bb_start_folder_has_game_data()) << "an unrelated, empty data folder";
    ASSERT_EQ(mkdir("data/vexa_font.png", 0755), 0);
    EXPECT_FALSE(bb_start_folder_has_game_data()) << "a folder in the font's place";
    ASSERT_EQ(rmdir("data/vexa_font.png"), 0);
    FILE* f = fopen("data/vexa_font.png", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(bb_start_folder_has_game_data());
}

TEST(Locations, InstalledPathsMapIntoTheChosenFolders) {
    BBHostLocations l;
    l.dataDir = "/opt/zorbel/share/zorbel/data";
    l.stateDir = "/home/p/.local/share/zorbel";
    l.installed = true;
    LocationsInForce in(l);
    BBGlfwGame game;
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
