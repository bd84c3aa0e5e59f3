// An in-memory stand-in for the page's localStorage (host/web/web_host.h's
// zorbel_storage_* functions), for native tests of the browser host: one
// text per name.
#ifndef ZORBEL_TESTS_HOST_WEB_STORAGE_MEMORY_H
#define ZORBEL_TESTS_HOST_WEB_STORAGE_MEMORY_H

#include <algorithm>
#include <map>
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

// The state text (".gorvanstate") and the texts beside it by name.
extern Storage storage;
extern std::map<std::string, Storage> sides;

}  // namespace web_storage_memory

#endif
