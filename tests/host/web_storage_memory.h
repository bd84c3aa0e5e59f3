// An in-memory stand-in for the page's localStorage (host/web/web_host.h's
// zorbel_storage_* functions), for native tests of the browser host.
#ifndef ZORBEL_TESTS_HOST_WEB_STORAGE_MEMORY_H
#define ZORBEL_TESTS_HOST_WEB_STORAGE_MEMORY_H

#include <algorithm>
#include <string>

namespace web_storage_memory {

struct Storage {
    std::string text;
    bool present = false;       // a text is stored
    bool unreadable = false;    // reads are refused
    bool refuseWrites = false;  // writes are refused (storage full or off)
    int writes = 0;             // writes stored
    int reports = 0;            // failures reported on the console
};

extern Storage storage;

}  // namespace web_storage_memory

#endif
