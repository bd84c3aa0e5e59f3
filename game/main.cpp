// Process entry of the game.
#include "host/host.h"

int main(int argc, char** argv) {
    return bb_host_main(argc, (const char**)argv);
}
