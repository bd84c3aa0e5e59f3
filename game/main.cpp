// Process entry of the game.
#include "host/host.h"

int main(int argc, char** argv) {
    BBGorvanGame::PrepareProcess(argc, (const char**)argv);
    BBGorvanGame::Main(argc, (const char**)argv);
    return 0;
}
