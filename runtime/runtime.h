// The runtime core: collected objects and the collector, strings, arrays,
// runtime errors and debug output.
#ifndef ZORBEL_RUNTIME_RUNTIME_H
#define ZORBEL_RUNTIME_RUNTIME_H

#include "runtime/gc.h"
#include "runtime/string.h"
#include "runtime/array.h"
#include "runtime/errors.h"

#endif
