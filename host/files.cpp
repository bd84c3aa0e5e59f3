// File paths, whole-file loads and the state file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/grow.h"
#include "host/host.h"
#include "host/paths.h"

namespace {


// A name's text to the bytes the file system takes (bb_path_bytes).
bool ToFileName(const String& s, std::string* out) { return bb_path_bytes(s, out); }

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

namespace {

// A data file that cannot be opened because the data folder itself is gone
// (deleted under the running game, or its start folder with it): said once
// on standard error, as every picture and sound loaded from then on will be
// missing.
void NoteDataFolderGone(const String& path) {
    static bool reported = false;
    if (reported || !path.StartsWith(String("gorvan://data/"))) return;
    const BBHostLocations& at = bb_locations();
    struct stat st;
    if (::stat(at.dataDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    reported = true;
    const std::string& name = at.dataDirName.empty() ? at.dataDir : at.dataDirName;
    std::fprintf(stderr, "zorbel: the data folder %s is gone; pictures and sounds cannot be loaded any more\n",
                 name.c_str());
    std::fflush(stderr);
}

}  // namespace

FILE* BBGame::OpenFile(String path, String mode) {
    String file = PathToFilePath(path);
    if (file.Length() == 0) return nullptr;
    std::string name, m;
    if (!ToFileName(file, &name) || !ToFileName(mode, &m)) return nullptr;
    FILE* f = std::fopen(name.c_str(), m.c_str());
    if (!f) NoteDataFolderGone(path);
    return f;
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

// ---------------------------------------------------------------------------
// The state file
//
// Saving never loses what the file held before:
//  * a file that exists but cannot be read (no permission, not a regular
//    file, larger than any state could be) is never replaced;
//  * the new text goes to a temporary file beside the real one, which is
//    flushed, given the old file's permission bits (and owner, where that is
//    allowed) and renamed over it; then the folder is flushed too;
//  * when no temporary file can be made there (a read-only folder with a
//    writable file) or the owner cannot be kept, the file is rewritten in
//    place, after its new size has been reserved on the disk, and put back
//    as it was when the write fails anyway;
//  * a symbolic link is followed: the file it points to is the one updated;
//  * the first failure after a success is reported on standard error.
// LockState / UnlockState hold an advisory lock on the state file's folder,
// so copies of the game started in the same folder take turns.

namespace {

// No state text comes near this; anything larger is not a state file.
const off_t kMaxStateBytes = 1 << 20;

bool gSaveReported = false;     // a failed save was reported since the last success
bool gLoadReported = false;     // an unreadable state file was reported
bool gStateUnreadable = false;  // the last load found a file it could not read
bool gStaleRemoved = false;     // temporary files of killed saves are gone
int gLockFd = -1;
int gLockDepth = 0;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a path finally names, following symbolic links (up to 40). A
// link to nothing gives the name it points to, where a save creates it.
bool FollowLinks(const std::string& path, std::string* out) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = p;
            return true;
        }
        char buf[4096];
        ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return false;
        buf[n] = 0;
        p = buf[0] == '/' ? std::string(buf) : FolderOf(p) + "/" + buf;
    }
    errno = ELOOP;
    return false;
}

void ReportSave(const std::string& path, const char* why) {
    if (gSaveReported) return;
    gSaveReported = true;
    std::fprintf(stderr, "Cannot save the scores to %s: %s\n", path.c_str(), why);
    std::fflush(stderr);
}

void ReportLoad(const char* why) {
    if (gLoadReported) return;
    gLoadReported = true;
    std::fprintf(stderr,
                 "Cannot read the scores in %s: %s; the file is left as it is and nothing "
                 "will be saved over it\n",
                 bb_state_file_for_reading().c_str(), why);
    std::fflush(stderr);
}

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

bool IsTempName(const char* name) {
    static const char kPrefix[] = ".gorvanstate.";
    const size_t n = sizeof kPrefix - 1;
    if (std::strncmp(name, kPrefix, n) != 0 || std::strlen(name) != n + 6) return false;
    for (size_t i = n; i < n + 6; ++i) {
        char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Temporary files left by saves that were killed half-way.
void RemoveStaleTemps(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        if (!IsTempName(e->d_name)) continue;
        std::string name = folder + "/" + e->d_name;
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
    }
    ::closedir(d);
}

// A write past a file size limit must fail, not kill the process.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &old_);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &old_, nullptr); }

private:
    struct sigaction old_ = {};
};

bool ReadAll(int fd, std::vector<unsigned char>* out, off_t limit) {
    out->clear();
    unsigned char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out->insert(out->end(), buf, buf + n);
        if (off_t(out->size()) > limit) {
            errno = EFBIG;
            return false;
        }
    }
}

bool PWriteAll(int fd, const unsigned char* p, size_t n, off_t at) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= size_t(w);
        at += w;
    }
    return true;
}

// Rewrites an existing file in place. Its new size is reserved first, so a
// full disk or a size limit stops the save before a byte changes; should a
// write fail all the same, the old bytes are put back.
int SaveInPlace(const std::string& target, const std::vector<unsigned char>& bytes) {
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        ReportSave(target, std::strerror(errno));
        return -1;
    }
    std::vector<unsigned char> old;
    if (!ReadAll(fd, &old, kMaxStateBytes)) {
        ReportSave(target, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    const off_t oldSize = off_t(old.size());
    const off_t newSize = off_t(bytes.size());
    if (newSize > oldSize) {
        int err = ::posix_fallocate(fd, 0, newSize);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            if (::ftruncate(fd, oldSize) != 0) {
            }
            ReportSave(target, std::strerror(err));
            ::close(fd);
            return -2;
        }
    }
    bool ok = PWriteAll(fd, bytes.data(), bytes.size(), 0) &&
              (newSize >= oldSize || ::ftruncate(fd, newSize) == 0) && ::fsync(fd) == 0;
    if (!ok) {
        int err = errno;
        if (PWriteAll(fd, old.data(), old.size(), 0) && ::ftruncate(fd, oldSize) == 0) ::fsync(fd);
        ::close(fd);
        ReportSave(target, std::strerror(err));
        return -2;
    }
    if (::close(fd) != 0) {
        ReportSave(target, std::strerror(errno));
        return -2;
    }
    return 0;
}

}  // namespace

bool BBGame::LockState() {
    if (gLockDepth++ > 0) return gLockFd >= 0;
    gLockFd = ::open(FolderOf(bb_state_file_for_reading()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (gLockFd < 0) return false;
    // Another copy holds the lock only while it reads or writes a few
    // hundred bytes; after three seconds it is taken to be stuck.
    for (int i = 0; i < 300; ++i) {
        if (::flock(gLockFd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        ::usleep(10000);
    }
    ::close(gLockFd);
    gLockFd = -1;
    return false;
}

void BBGame::UnlockState() {
    if (gLockDepth == 0 || --gLockDepth > 0) return;
    if (gLockFd >= 0) {
        ::flock(gLockFd, LOCK_UN);
        ::close(gLockFd);
    }
    gLockFd = -1;
}

int BBGame::SaveState(String state) {
    std::vector<unsigned char> bytes;
    state.Save(bytes);

    // The state file's folder is made first where it is missing (an
    // installed game's data home).
    const std::string stateFile = bb_state_file_for_writing();
    if (stateFile.empty()) {
        ReportSave(bb_state_file_for_reading(), "its folder cannot be made");
        return -1;
    }
    LockState();
    struct Unlock {
        BBGame* game;
        ~Unlock() { game->UnlockState(); }
    } unlock{this};
    IgnoreFileSizeSignal ignoreSizeSignal;

    std::string target;
    if (!FollowLinks(stateFile, &target)) {
        ReportSave(stateFile, std::strerror(errno));
        return -1;
    }
    if (gStateUnreadable) {
        // Already reported when it was loaded.
        if (!gLoadReported) ReportSave(target, "the scores it holds could not be read");
        return -1;
    }
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            ReportSave(target, "it is not a regular file");
            return -1;
        }
        if (st.st_size > kMaxStateBytes) {
            ReportSave(target, "it is too large to be a state file");
            return -1;
        }
        int rfd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (rfd < 0) {
            ReportSave(target, "the scores it holds cannot be read");
            return -1;
        }
        ::close(rfd);
    }

    // New text into a temporary file beside the state file, flushed to the
    // disk, then renamed over it: the old state stays whole until the new
    // one is complete.
    const std::string folder = FolderOf(target);
    std::string tmp = folder + "/.gorvanstate.XXXXXX";
    int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
    if (fd < 0) {
        if (!exists) {
            ReportSave(target, std::strerror(errno));
            return -1;
        }
        int rc = SaveInPlace(target, bytes);
        if (rc == 0) gSaveReported = false;
        return rc;
    }
    bool keepsOwner = true;
    if (exists) {
        ::fchmod(fd, st.st_mode & 07777);
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            keepsOwner = ::fchown(fd, st.st_uid, st.st_gid) == 0;
        if (keepsOwner) ::fchmod(fd, st.st_mode & 07777);  // a change of owner clears set-id bits
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);  // the permissions a plain create would give
    }
    if (!keepsOwner) {
        ::close(fd);
        ::unlink(tmp.c_str());
        int rc = SaveInPlace(target, bytes);
        if (rc == 0) gSaveReported = false;
        return rc;
    }

    bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ::unlink(tmp.c_str());
        ReportSave(target, std::strerror(err));
        return -2;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        if (!exists) {
            ReportSave(target, std::strerror(err));
            return -1;
        }
        int rc = SaveInPlace(target, bytes);
        if (rc == 0) gSaveReported = false;
        return rc;
    }
    SyncFolder(folder);
    gSaveReported = false;
    return 0;
}

String BBGame::LoadState() {
    LockState();
    struct Unlock {
        BBGame* game;
        ~Unlock() { game->UnlockState(); }
    } unlock{this};

    const std::string stateFile = bb_state_file_for_reading();
    if (!gStaleRemoved) {
        gStaleRemoved = true;
        std::string target;
        RemoveStaleTemps(FolderOf(stateFile));
        if (FollowLinks(stateFile, &target) && FolderOf(target) != FolderOf(stateFile))
            RemoveStaleTemps(FolderOf(target));
    }

    // Non-blocking, so that a pipe in the file's place cannot stall the open.
    int fd = ::open(stateFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {  // first run
            gStateUnreadable = false;
            return String();
        }
        gStateUnreadable = true;
        ReportLoad(std::strerror(errno));
        return String();
    }
    struct stat st;
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (st.st_size > kMaxStateBytes) {
        why = "it is too large to be a state file";
    } else if (!ReadAll(fd, &bytes, kMaxStateBytes)) {
        why = errno == EFBIG ? "it is too large to be a state file" : std::strerror(errno);
    }
    ::close(fd);
    if (why) {
        gStateUnreadable = true;
        ReportLoad(why);
        return String();
    }
    gStateUnreadable = false;
    return String::Load(bytes.data(), int(bytes.size()));
}

String bb_data_FixDataPath(String path) {
    int i = path.Find(String(":/"));
    if (i != -1 && path.Find(String("/")) == i + 1) return path;
    if (path.StartsWith(String("./")) || path.StartsWith(String("/"))) return path;
    return String("gorvan://data/") + path;
}

namespace {
// A file inside a folder of the locations ("./data" + "a.png" ->
// "./data/a.png"). The folder's name is decoded once per folder
// (bb_path_text, whatever its bytes); the file system gets the same bytes
// back when the path is opened.
String FolderPath(const std::string& folder, const String& rest) {
    static std::string lastFolder[2];
    static String lastText[2];
    int slot = lastFolder[0] == folder ? 0 : lastFolder[1] == folder ? 1 : -1;
    if (slot < 0) {
        slot = lastFolder[0].empty() ? 0 : 1;
        lastFolder[slot] = folder;
        lastText[slot] = bb_path_text(folder);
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
