// The host calls the program's bbInit and bbMain from its runtime start; the
// device tests never run it, but the linker wants the two symbols.
#include "host/host.h"

int bbInit() { return 0; }
int bbMain() { return 0; }
