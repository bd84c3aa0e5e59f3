// The page's storage for the native tests of the browser host: one text in
// memory, with switches for a storage that refuses to be read or written.
#include "tests/host/web_storage_memory.h"

#include <cstring>

namespace web_storage_memory {
Storage storage;
}

using web_storage_memory::storage;

extern "C" int zorbel_storage_length() {
    if (storage.unreadable) return -2;
    return storage.present ? int(storage.text.size()) : -1;
}

extern "C" void zorbel_storage_copy(char* out, int size) {
    if (size <= 0) return;
    size_t n = std::min(storage.text.size(), size_t(size - 1));
    std::memcpy(out, storage.text.data(), n);
    out[n] = 0;
}

extern "C" int zorbel_storage_write(const char* bytes, int length, int report) {
    if (storage.refuseWrites) {
        if (report) storage.reports += 1;
        return -1;
    }
    storage.text.assign(bytes, size_t(length));
    storage.present = true;
    storage.writes += 1;
    return 0;
}

extern "C" void zorbel_storage_too_large() { storage.reports += 1; }
