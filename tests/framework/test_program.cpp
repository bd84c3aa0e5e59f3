// The program entry points the host expects. Test executables set up the
// framework themselves; a test that runs the whole start-up sets mainHook.
#include "framework/framework.h"

namespace fwtest {
int (*mainHook)() = nullptr;
}

int bbInit() {
    bb_framework_InitGlobals();
    return 0;
}

int bbMain() {
    return fwtest::mainHook ? fwtest::mainHook() : 0;
}
