// Runs one state-file operation of the real host in the working folder, so
// that a test can run it under another user or with a nearly full disk
// (tests/host/full_disk_shim.c):
//   host_state_child save TEXT   exit code: SaveState's result + 10
//   host_state_child load        prints LoadState's text (UTF-8), exit 0
//   host_state_child save2 TEXT  two saves in a row; the second's result + 10
//   host_state_child loadsave TEXT  a load, then a save; the save's result + 10
//   host_state_child append TEXT MS  under the state lock: load, wait MS
//                                    milliseconds, save the text loaded + TEXT
// Anything the host reports goes to standard error as usual.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/glfw/glfw_host.h"

int bbInit() { return 0; }
int bbMain() { return 0; }

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    BBGlfwGame game;
    if (std::strcmp(argv[1], "load") == 0) {
        std::vector<unsigned char> bytes;
        game.LoadState().Save(bytes);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    if (argc < 3) return 2;
    if (std::strcmp(argv[1], "save") == 0) return game.SaveState(String(argv[2])) + 10;
    if (std::strcmp(argv[1], "loadsave") == 0) {
        game.LoadState();
        return game.SaveState(String(argv[2])) + 10;
    }
    if (std::strcmp(argv[1], "append") == 0 && argc > 3) {
        if (!game.LockState()) return 3;
        String text = game.LoadState();
        usleep(useconds_t(std::atoi(argv[3])) * 1000);
        int rc = game.SaveState(text + String(argv[2]));
        game.UnlockState();
        return rc + 10;
    }
    if (std::strcmp(argv[1], "save2") == 0) {
        game.SaveState(String(argv[2]));
        return game.SaveState(String(argv[2])) + 10;
    }
    return 2;
}
