// Runtime start, shared by every backend's process entry. Its own object, so
// that programs without bbInit and bbMain (tests) can link the host.
#include "host/host.h"

int bb_std_main(int, const char**) {
    bb_install_signal_handlers();
    gc_init1();
    bbInit();
    gc_init2();
    bbMain();
    return 0;
}
