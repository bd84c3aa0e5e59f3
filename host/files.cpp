// File paths, whole-file loads and the state file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/grow.h"
#include "host/host.h"
#include "host/paths.h"
#include "host/paths.h"

namespace {

// UTF-16 name to the UTF-8 bytes the file system takes. Surrogate pairs
// become one four-byte sequence; a lone surrogate is encoded as it stands.
// False for a name with a NUL unit, which no file can have.
bool ToFileName(const String& s, std::string* out) {
    out->clear();
    int n = s.Length();
    for (int i = 0; i < n; ++i) {
        unsigned c = (unsigned)s[i];
        if (c == 0) return false;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && (unsigned)s[i + 1] >= 0xDC00 &&
            (unsigned)s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + ((unsigned)s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out->push_back(char(c));
        } else if (c < 0x800) {
            out->push_back(char(0xC0 | (c >> 6)));
            out->push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out->push_back(char(0xE0 | (c >> 12)));
            out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(char(0x80 | (c & 0x3F)));
        } else {
            out->push_back(char(0xF0 | (c >> 18)));
            out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out->push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace

String BBGame::PathToFilePath(String) { return String(); }

FILE* BBGame::OpenFile(String path, String mode) {
    String file = PathToFilePath(path);
    if (file.Length() == 0) return nullptr;
    std::string name, m;
    if (!ToFileName(file, &name) || !ToFileName(mode, &m)) return nullptr;
    return std::fopen(name.c_str(), m.c_str());
}

unsigned char* BBGame::LoadData(String path, int* length) {
    FILE* f = OpenFile(path, String("rb"));
    if (!f) return nullptr;
    size_t cap = 4096, size = 0;
    unsigned char* buf = static_cast<unsigned char*>(std::malloc(cap));
    for (;;) {
        if (!buf) break;
        if (cap - size < 4096 && !bb_double_or_free(buf, cap)) break;
        size_t n = std::fread(buf + size, 1, 4096, f);
        size += n;
        if (n < 4096) break;
        if (size > size_t(0x7fffffff) - 4096) {  // does not fit the int length
            std::free(buf);
            buf = nullptr;
            break;
        }
    }
    std::fclose(f);
    if (!buf) return nullptr;
    *length = int(size);
    gc_force_sweep = true;
    return buf;
}

String BBGame::LoadString(String path) {
    FILE* f = OpenFile(path, String("rb"));
    if (!f) return String();
    String text = String::Load(f);
    std::fclose(f);
    return text;
}

int BBGame::SaveState(String state) {
    std::vector<unsigned char> bytes;
    state.Save(bytes);

    // New text into a temporary file beside the state file, flushed to the
    // disk, then renamed over it: the old state stays whole until the new
    // one is complete.
    const std::string stateFile = bb_state_file_for_writing();
    if (stateFile.empty()) return -1;
    std::string tmpName = stateFile + ".XXXXXX";
    char* tmp = &tmpName[0];
    int fd = ::mkstemp(tmp);
    if (fd < 0) return -1;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);  // the permissions a plain create would give

    // A write past a file size limit must fail, not kill the process.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ::sigaction(SIGXFSZ, &old, nullptr);
    if (::close(fd) != 0) written = false;
    if (!written) {
        ::unlink(tmp);
        return -2;
    }
    if (::rename(tmp, stateFile.c_str()) != 0) {
        ::unlink(tmp);
        return -1;
    }
    return 0;
}

String BBGame::LoadState() {
    FILE* f = std::fopen(bb_state_file_for_reading().c_str(), "rb");
    if (!f) return String();
    String text = String::Load(f);
    std::fclose(f);
    return text;
}

String bb_data_FixDataPath(String path) {
    int i = path.Find(String(":/"));
    if (i != -1 && path.Find(String("/")) == i + 1) return path;
    if (path.StartsWith(String("./")) || path.StartsWith(String("/"))) return path;
    return String("gorvan://data/") + path;
}

namespace {
// A file inside a folder of the locations ("./data" + "a.png" ->
// "./data/a.png"). The folder's UTF-8 name is decoded once per folder; the
// file system gets the same bytes back when the path is opened.
String FolderPath(const std::string& folder, const String& rest) {
    static std::string lastFolder[2];
    static String lastText[2];
    int slot = lastFolder[0] == folder ? 0 : lastFolder[1] == folder ? 1 : -1;
    if (slot < 0) {
        slot = lastFolder[0].empty() ? 0 : 1;
        lastFolder[slot] = folder;
        lastText[slot] = String::Load(reinterpret_cast<const unsigned char*>(folder.data()),
                                      int(folder.size()));
    }
    return lastText[slot] + String("/") + rest;
}
}  // namespace

String bb_host_LocalFilePath(String path) {
    static const String kScheme("gorvan:");
    static const String kData("gorvan://data/"), kInternal("gorvan://internal/"),
        kExternal("gorvan://external/");
    if (!path.StartsWith(kScheme)) return path;
    const BBHostLocations& at = bb_locations();
    if (path.StartsWith(kData)) return FolderPath(at.dataDir, path.Slice(kData.Length()));
    if (path.StartsWith(kInternal))
        return FolderPath(at.stateDir, String("internal/") + path.Slice(kInternal.Length()));
    if (path.StartsWith(kExternal))
        return FolderPath(at.stateDir, String("external/") + path.Slice(kExternal.Length()));
    return String();
}
