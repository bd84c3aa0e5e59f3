// Runs one state-file operation of the real host in the working folder, so
// that a test can run it under another user or with a nearly full disk
// (tests/host/full_disk_shim.c):
//   host_state_child save TEXT   exit code: SaveState's result + 10
//   host_state_child load        prints LoadState's text (UTF-8), exit 0
//   host_state_child save-twice TEXT  two saves in a row; the second's result + 10
//   host_state_child load-then-save TEXT  a load, then a save; the save's result + 10
//   host_state_child append TEXT [AGAIN]  as the game saves a finished
//       game: under the state lock (tried as during play) load, then save
//       the text loaded + TEXT, whatever the lock gave; prints that save's
//       result + 10 and a newline. When it failed and AGAIN is given, waits
//       for a file of that name to appear and does it once more as the last
//       save before an exit does (waiting up to three seconds for the lock);
//       the exit code is the last save's result + 10
//   host_state_child sideload NAME   prints LoadSideFile's text, exit 0
//   host_state_child sidesave NAME TEXT  a load of NAME, then a save;
//       exit code: SaveSideFile's result + 10
//   host_state_child sideappend NAME LINE...  a load of NAME, then each
//       line appended in turn; exit code: the last result + 10
//   host_state_child sideremove NAME  exit code: RemoveSideFile's result + 10
// Before the command, "--home DIR" makes the state file that of an installed
// game whose data home is DIR (made by the first save).
// Anything the host reports goes to standard error as usual.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/glfw/glfw_host.h"
#include "host/paths.h"

int bbInit() { return 0; }
int bbMain() { return 0; }

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--home") == 0) {
        BBHostLocations at = bb_build_folder_locations();
        at.stateDir = argv[2];
        at.installed = true;
        bb_set_locations(at);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2) return 2;
    BBDesktopHost game;
    if (std::strcmp(argv[1], "load") == 0) {
        std::vector<unsigned char> bytes;
        game.LoadState().Save(bytes);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    if (argc < 3) return 2;
    if (std::strcmp(argv[1], "sideload") == 0) {
        std::vector<unsigned char> bytes;
        game.LoadSideFile(String(argv[2])).Save(bytes);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "sideremove") == 0) return game.RemoveSideFile(String(argv[2])) + 10;
    if (std::strcmp(argv[1], "sidesave") == 0 && argc > 3) {
        game.LoadSideFile(String(argv[2]));
        return game.SaveSideFile(String(argv[2]), String(argv[3])) + 10;
    }
    if (std::strcmp(argv[1], "sideappend") == 0 && argc > 3) {
        game.LoadSideFile(String(argv[2]));
        int rc = -1;
        for (int i = 3; i < argc; ++i) rc = game.AppendSideFile(String(argv[2]), String(argv[i]));
        return rc + 10;
    }
    if (std::strcmp(argv[1], "save") == 0) return game.SaveState(String(argv[2])) + 10;
    if (std::strcmp(argv[1], "load-then-save") == 0) {
        game.LoadState();
        return game.SaveState(String(argv[2])) + 10;
    }
    if (std::strcmp(argv[1], "append") == 0) {
        game.LockState();
        int rc = game.SaveState(game.LoadState() + String(argv[2]));
        game.UnlockState();
        std::printf("%d\n", rc + 10);
        std::fflush(stdout);
        if (rc == 0 || argc < 4) return rc + 10;
        for (int i = 0; i < 4000 && access(argv[3], F_OK) != 0; ++i) usleep(5000);
        game.LockState(3000);
        rc = game.SaveState(game.LoadState() + String(argv[2]));
        game.UnlockState();
        return rc + 10;
    }
    if (std::strcmp(argv[1], "save-twice") == 0) {
        game.SaveState(String(argv[2]));
        return game.SaveState(String(argv[2])) + 10;
    }
    return 2;
}
