// The page's storage for the native tests of the browser host: texts in
// memory, with switches for a storage that refuses to be read or written.
#include "tests/host/web_storage_memory.h"

#include <cstring>

namespace web_storage_memory {
Storage storage;
std::map<std::string, Storage> sides;
}

namespace {

web_storage_memory::Storage& Named(const char* name) {
    if (std::strcmp(name, ".gorvanstate") == 0) return web_storage_memory::storage;
    return web_storage_memory::sides[name];
}

// The text the last length call found, for the copy that follows it.
const std::string* gFound = nullptr;

}  // namespace

extern "C" int zorbel_storage_length(const char* name) {
    web_storage_memory::Storage& s = Named(name);
    gFound = &s.text;
    if (s.unreadable) return -2;
    return s.present ? int(s.text.size()) : -1;
}

extern "C" void zorbel_storage_copy(char* out, int size) {
    if (size <= 0 || !gFound) return;
    size_t n = std::min(gFound->size(), size_t(size - 1));
    std::memcpy(out, gFound->data(), n);
    out[n] = 0;
}

extern "C" int zorbel_storage_write(const char* name, const char* bytes, int length, int report) {
    web_storage_memory::Storage& s = Named(name);
    if (s.refuseWrites) {
        if (report) s.reports += 1;
        return -1;
    }
    s.text.assign(bytes, size_t(length));
    s.present = true;
    s.writes += 1;
    return 0;
}

extern "C" int zorbel_storage_remove(const char* name, int report) {
    web_storage_memory::Storage& s = Named(name);
    if (s.refuseWrites) {
        if (report) s.reports += 1;
        return -1;
    }
    s.text.clear();
    s.present = false;
    return 0;
}

extern "C" void zorbel_storage_too_large(const char* name) { Named(name).reports += 1; }
