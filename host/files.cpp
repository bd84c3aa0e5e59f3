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
#include <ctime>
#include <map>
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
// A save never loses what the file held before, and never writes without the
// lock:
//  * the lock is an advisory lock on the folder of the file actually written
//    (after following symbolic links, once an installed game's data home has
//    been made), so every copy of the game that writes the same file takes
//    turns, whichever start folder it runs from. It is tried at once and for
//    a few milliseconds more; a copy that cannot have it writes nothing and
//    its caller keeps what it meant to save for the next save;
//  * a file that exists but cannot be read (no permission, not a regular
//    file, larger than any state could be) is never replaced;
//  * the new text goes to a temporary file beside the real one (named
//    ".gorvanstate.unfinished-save." and six letters or digits), which is
//    given the old file's permission bits (and owner, where they differ),
//    flushed, closed and renamed over it; then the folder is flushed too.
//    Any of these steps failing stops the save before the rename, with the
//    old file untouched. A save succeeds exactly when the rename happened;
//  * where no temporary file can be made (a read-only folder) or the owner
//    cannot be kept, nothing is written: rewriting the file in place could
//    leave it torn;
//  * a file whose text the game found damaged (SetStateDamaged(true)) is kept
//    under the name ".gorvanstate.damaged" (or "-2", "-3"... when taken)
//    beside it before the new text replaces it;
//  * each cause of failure is reported once on standard error until a save
//    succeeds.
// Temporary files that killed saves left behind are removed by a load that
// holds the lock, from the folder of the file written; nothing else is.

namespace {

// No state text comes near this; anything larger is not a state file.
const off_t kMaxStateBytes = 1 << 20;
// Files beside it may be larger: the history of finished games grows by a
// line a game (16 MiB is some 400,000 games).
const off_t kMaxSideFileBytes = 16 << 20;

const char kTempPrefix[] = ".gorvanstate.unfinished-save.";
const char kDamagedName[] = ".gorvanstate.damaged";

// How long a lock that another copy holds is waited for during play.
const int kPlayLockWaitMs = 10;

enum SaveCause {
    kCauseLock = 1,
    kCauseUnreadable = 2,
    kCauseWrite = 4,
    kCauseUnsafe = 8,
    kCauseDamaged = 16,
};

unsigned gSaveReported = 0;     // causes reported since the last success
bool gLoadReported = false;     // an unreadable state file was reported
bool gStateUnreadable = false;  // the last load found a file it could not read
bool gStaleRemoved = false;     // temporary files of killed saves are gone
bool gStateDamaged = false;     // keep the file aside before the next save
int gLockFd = -1;
int gLockDepth = 0;
int gLockError = 0;             // why the outermost Lock failed (EWOULDBLOCK: held elsewhere)
std::string gLockFolder;        // the folder gLockFd locks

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

void ReportSave(unsigned cause, const std::string& path, const std::string& why) {
    if (gSaveReported & cause) return;
    gSaveReported |= cause;
    std::fprintf(stderr, "Cannot save the scores to %s: %s\n", path.c_str(), why.c_str());
    std::fflush(stderr);
}

std::string Because(const char* what, int err) { return std::string(what) + " (" + std::strerror(err) + ")"; }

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
    const size_t n = sizeof kTempPrefix - 1;
    if (std::strncmp(name, kTempPrefix, n) != 0 || std::strlen(name) != n + 6) return false;
    for (size_t i = n; i < n + 6; ++i) {
        char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Temporary files left by saves that were killed half-way, in the folder
// saves write to; `keep` (the state file itself, by device and inode) stays
// whatever its name.
void RemoveStaleTemps(const std::string& folder, const struct stat* keep) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        if (!IsTempName(e->d_name)) continue;
        std::string name = folder + "/" + e->d_name;
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (keep && st.st_dev == keep->st_dev && st.st_ino == keep->st_ino) continue;
        ::unlink(name.c_str());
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

double Now() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Takes the lock for the outermost of nested calls: on the folder of the
// file a save writes. `makeFolder` makes an installed game's data home
// first; without it a missing folder means there is nothing to lock.
bool Lock(bool makeFolder, int waitMs) {
    if (gLockDepth++ > 0) return gLockFd >= 0;
    gLockError = ENOENT;
    const std::string stateFile = makeFolder ? bb_state_file_for_writing() : bb_state_file_for_reading();
    std::string target;
    if (stateFile.empty() || !FollowLinks(stateFile, &target)) {
        if (!stateFile.empty()) gLockError = errno;
        return false;
    }
    gLockFolder = FolderOf(target);
    gLockFd = ::open(gLockFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (gLockFd < 0) {
        gLockError = errno;
        return false;
    }
    const double deadline = Now() + waitMs / 1000.0;
    for (;;) {
        if (::flock(gLockFd, LOCK_EX | LOCK_NB) == 0) return true;
        gLockError = errno;
        if ((errno != EWOULDBLOCK && errno != EINTR) || Now() >= deadline) break;
        ::usleep(2000);
    }
    ::close(gLockFd);
    gLockFd = -1;
    return false;
}

void Unlock() {
    if (gLockDepth == 0 || --gLockDepth > 0) return;
    if (gLockFd >= 0) {
        ::flock(gLockFd, LOCK_UN);
        ::close(gLockFd);
    }
    gLockFd = -1;
}

struct HeldLock {
    HeldLock(bool makeFolder, int waitMs) : held(Lock(makeFolder, waitMs)) {}
    ~HeldLock() { Unlock(); }
    bool held;
};

// Keeps the file as it is now under the first free damaged-copy name beside
// it: a second name for the same file where the file system allows it, else
// a copy. The name it got in *kept.
bool KeepAside(const std::string& target, const struct stat& st, std::string* kept) {
    const std::string folder = FolderOf(target);
    for (int n = 1; n < 100; ++n) {
        std::string name = folder + "/" + kDamagedName + (n > 1 ? "-" + std::to_string(n) : std::string());
        if (::link(target.c_str(), name.c_str()) == 0) {
            *kept = name;
            return true;
        }
        if (errno == EEXIST) continue;
        int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return false;
        std::vector<unsigned char> old;
        bool read = ReadAll(in, &old, kMaxStateBytes);
        ::close(in);
        if (!read) return false;
        int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
        if (out < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        bool ok = WriteAll(out, old.data(), old.size()) && ::fsync(out) == 0;
        if (::close(out) != 0) ok = false;
        if (!ok) {
            ::unlink(name.c_str());
            return false;
        }
        *kept = name;
        return true;
    }
    errno = EEXIST;
    return false;
}

}  // namespace

bool BBGame::LockState(int waitMs) { return Lock(true, waitMs); }

bool BBGame::LockState() { return Lock(true, kPlayLockWaitMs); }

void BBGame::UnlockState() { Unlock(); }

void BBGame::SetStateDamaged(bool damaged) { gStateDamaged = damaged; }

namespace {

// Whether an existing file may be replaced: it must be a regular file no
// larger than kMaxStateBytes that this process can open for reading (the
// reasons name the scores for the state file).
// *exists and *st tell what is there; *why says what is wrong.
bool Replaceable(const std::string& target, bool stateFile, bool* exists, struct stat* st,
                 const char** why) {
    *exists = ::stat(target.c_str(), st) == 0;
    if (!*exists) return true;
    if (!S_ISREG(st->st_mode)) {
        *why = "it is not a regular file";
        return false;
    }
    if (st->st_size > kMaxStateBytes) {
        *why = stateFile ? "it is too large to be a state file" : "it is too large to be a file of the game";
        return false;
    }
    int rfd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (rfd < 0) {
        *why = stateFile ? "the scores it holds cannot be read" : "what it holds cannot be read";
        return false;
    }
    ::close(rfd);
    return true;
}

// The new text in a temporary file beside `target` with the old file's
// permission bits and owner (or a plain create's), flushed and closed; its
// name in *tmp. Otherwise nothing is left behind, and the result is
// SaveState's (-1 nothing could be written, -2 the write fell short) with
// the cause and the reason.
int WriteTemp(const std::string& target, bool exists, const struct stat& st,
              const std::vector<unsigned char>& bytes, std::string* tmp, unsigned* cause, std::string* why) {
    const std::string folder = FolderOf(target);
    *tmp = folder + "/" + kTempPrefix + "XXXXXX";
    int fd = ::mkostemp(&(*tmp)[0], O_CLOEXEC);
    if (fd < 0) {
        *cause = kCauseUnsafe;
        *why = Because("no temporary file can be made beside it, and rewriting it in place could "
                       "leave it torn, so it is left as it is",
                       errno);
        return -1;
    }
    const char* failed = nullptr;
    int err = 0;
    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(fd, st.st_uid, st.st_gid) != 0) failed = "its owner cannot be kept";
        }
        // After fchown, which clears set-id bits.
        if (!failed && ::fchmod(fd, st.st_mode & 07777) != 0) failed = "its permissions cannot be kept";
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        // The permissions a plain create would give.
        if (::fchmod(fd, 0666 & ~mask) != 0) failed = "the new file's permissions cannot be set";
    }
    if (failed) {
        err = errno;
        ::close(fd);
        ::unlink(tmp->c_str());
        *cause = kCauseUnsafe;
        *why = Because(failed, err) + "; it is left as it is";
        return -1;
    }
    bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ::unlink(tmp->c_str());
        *cause = kCauseWrite;
        *why = std::strerror(err);
        return -2;
    }
    return 0;
}

}  // namespace

int BBGame::SaveState(String state) {
    std::vector<unsigned char> bytes;
    state.Save(bytes);

    // The state file's folder is made first where it is missing (an
    // installed game's data home).
    const std::string stateFile = bb_state_file_for_writing();
    if (stateFile.empty()) {
        ReportSave(kCauseWrite, bb_state_file_for_reading(), "its folder cannot be made");
        return -1;
    }
    HeldLock lock(true, kPlayLockWaitMs);
    IgnoreFileSizeSignal ignoreSizeSignal;

    std::string target;
    if (!FollowLinks(stateFile, &target)) {
        ReportSave(kCauseWrite, stateFile, std::strerror(errno));
        return -1;
    }
    if (!lock.held || FolderOf(target) != gLockFolder) {
        if (lock.held || gLockError == EWOULDBLOCK || gLockError == EINTR)
            ReportSave(kCauseLock, target,
                       "another copy of the game is saving to it; the scores are kept and saved later");
        else
            ReportSave(kCauseLock, target, Because("its folder cannot be locked", gLockError));
        return -1;
    }
    if (gStateUnreadable) {
        // Already reported when it was loaded.
        if (!gLoadReported) ReportSave(kCauseUnreadable, target, "the scores it holds could not be read");
        return -1;
    }
    struct stat st;
    bool exists = false;
    const char* notReplaceable = nullptr;
    if (!Replaceable(target, true, &exists, &st, &notReplaceable)) {
        ReportSave(kCauseUnreadable, target, notReplaceable);
        return -1;
    }

    // New text into a temporary file beside the state file, flushed to the
    // disk, then renamed over it: the old state stays whole until the new
    // one is complete.
    std::string tmp, why;
    unsigned cause = 0;
    const int wrote = WriteTemp(target, exists, st, bytes, &tmp, &cause, &why);
    if (wrote != 0) {
        ReportSave(cause, target, why);
        return wrote;
    }
    int err = 0;
    if (exists && gStateDamaged) {
        std::string kept;
        if (!KeepAside(target, st, &kept)) {
            err = errno;
            ::unlink(tmp.c_str());
            ReportSave(kCauseDamaged, target,
                       Because("its scores are damaged and no copy of them can be kept", err) +
                           "; it is left as it is");
            return -1;
        }
        std::fprintf(stderr, "The scores in %s are damaged; they are kept as %s and a new file is saved\n",
                     target.c_str(), kept.c_str());
        std::fflush(stderr);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        ReportSave(kCauseWrite, target, std::strerror(err));
        return -1;
    }
    gStateDamaged = false;
    SyncFolder(FolderOf(target));
    gSaveReported = 0;
    return 0;
}

String BBGame::LoadState() {
    // Reading needs no lock (a save replaces the file whole), removing
    // temporary files does: one may belong to a save in progress.
    HeldLock lock(false, kPlayLockWaitMs);

    const std::string stateFile = bb_state_file_for_reading();
    if (!gStaleRemoved && lock.held) {
        gStaleRemoved = true;
        std::string target;
        struct stat keep;
        if (FollowLinks(stateFile, &target)) {
            bool exists = ::stat(target.c_str(), &keep) == 0;
            if (FolderOf(target) == gLockFolder) RemoveStaleTemps(gLockFolder, exists ? &keep : nullptr);
        }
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

// ---------------------------------------------------------------------------
// Files beside the state file
//
// The same promises as the state file, for each name on its own: they live
// in the folder of the file saves write (after following the state file's
// links), are written only under the state lock, replaced through a
// temporary file of the state file's temporary name (so that a load of the
// state removes those a killed save left) and never replaced, appended to
// or removed when they exist but could not be read. Each cause of failure is
// said once per name until that name's next success.

namespace {

struct SideFile {
    unsigned saveReported = 0;  // causes reported since the last success
    bool loadReported = false;
    bool unreadable = false;    // the last load found a file it could not read
};

std::map<std::string, SideFile> gSideFiles;

void ReportSide(SideFile& f, unsigned cause, const std::string& path, const std::string& why) {
    if (f.saveReported & cause) return;
    f.saveReported |= cause;
    std::fprintf(stderr, "Cannot save %s: %s\n", path.c_str(), why.c_str());
    std::fflush(stderr);
}

// The folder saves write, with the state lock held by `lock`: "" (said on
// `f`) when the lock could not be had.
std::string LockedSideFolder(const HeldLock& lock, SideFile& f, const std::string& name) {
    const std::string stateFile = bb_state_file_for_writing();
    std::string target;
    if (stateFile.empty() || !FollowLinks(stateFile, &target)) {
        ReportSide(f, kCauseWrite, name, "the state file's folder cannot be made or reached");
        return std::string();
    }
    if (lock.held && FolderOf(target) == gLockFolder) return gLockFolder;
    const std::string path = FolderOf(target) + "/" + name;
    if (lock.held || gLockError == EWOULDBLOCK || gLockError == EINTR)
        ReportSide(f, kCauseLock, path, "another copy of the game is saving beside it; nothing is written now");
    else
        ReportSide(f, kCauseLock, path, Because("its folder cannot be locked", gLockError));
    return std::string();
}

// The side file `name` as every write finds it: its plain name, its record
// and, with the state lock `lock` held, the folder it lies in. False when
// the name is not one of the game's or the folder cannot be had (said on
// the record).
bool SideFileFolder(const String& name, const HeldLock& lock, std::string* plain, SideFile** side,
                    std::string* folder) {
    if (!bb_side_file_name(name, plain)) return false;
    *side = &gSideFiles[*plain];
    *folder = LockedSideFolder(lock, **side, *plain);
    return !folder->empty();
}

// A file the last load could not read is never written over, added to or
// removed: false for one (said once, unless that load said so already).
bool Writable(SideFile& f, const std::string& path) {
    if (!f.unreadable) return true;
    if (!f.loadReported) ReportSide(f, kCauseUnreadable, path, "what it holds could not be read");
    return false;
}

}  // namespace

String BBGame::LoadSideFile(String name) {
    std::string plain;
    if (!bb_side_file_name(name, &plain)) return String();
    SideFile& side = gSideFiles[plain];
    std::string target;
    if (!FollowLinks(bb_state_file_for_reading(), &target)) return String();
    const std::string path = FolderOf(target) + "/" + plain;
    const char* why = nullptr;
    std::vector<unsigned char> bytes;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            side.unreadable = false;
            return String();
        }
        why = std::strerror(errno);
    } else {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            why = std::strerror(errno);
        } else if (!S_ISREG(st.st_mode)) {
            why = "it is not a regular file";
        } else if (st.st_size > kMaxSideFileBytes || !ReadAll(fd, &bytes, kMaxSideFileBytes)) {
            why = st.st_size > kMaxSideFileBytes || errno == EFBIG ? "it is too large to be a file of the game"
                                                                  : std::strerror(errno);
        }
        ::close(fd);
    }
    if (why) {
        side.unreadable = true;
        if (!side.loadReported) {
            side.loadReported = true;
            std::fprintf(stderr, "Cannot read %s: %s; the file is left as it is and nothing will be saved over it\n",
                         path.c_str(), why);
            std::fflush(stderr);
        }
        return String();
    }
    side.unreadable = false;
    return String::Load(bytes.data(), int(bytes.size()));
}

int BBGame::SaveSideFile(String name, String text) {
    HeldLock lock(true, kPlayLockWaitMs);
    IgnoreFileSizeSignal ignoreSizeSignal;
    std::string plain, folder;
    SideFile* record = nullptr;
    if (!SideFileFolder(name, lock, &plain, &record, &folder)) return -1;
    SideFile& side = *record;
    std::vector<unsigned char> bytes;
    text.Save(bytes);
    std::string target;
    if (!FollowLinks(folder + "/" + plain, &target)) {
        ReportSide(side, kCauseWrite, folder + "/" + plain, std::strerror(errno));
        return -1;
    }
    if (!Writable(side, target)) return -1;
    struct stat st;
    bool exists = false;
    const char* notReplaceable = nullptr;
    if (!Replaceable(target, false, &exists, &st, &notReplaceable)) {
        ReportSide(side, kCauseUnreadable, target, notReplaceable);
        return -1;
    }
    std::string tmp, why;
    unsigned cause = 0;
    const int wrote = WriteTemp(target, exists, st, bytes, &tmp, &cause, &why);
    if (wrote != 0) {
        ReportSide(side, cause, target, why);
        return wrote;
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        ReportSide(side, kCauseWrite, target, std::strerror(err));
        return -1;
    }
    SyncFolder(FolderOf(target));
    side.saveReported = 0;
    return 0;
}

int BBGame::RemoveSideFile(String name) {
    std::string plain;
    if (!bb_side_file_name(name, &plain)) return -1;
    // Nothing to remove needs no lock (a game that was never kept).
    std::string stateTarget;
    struct stat st;
    if (FollowLinks(bb_state_file_for_reading(), &stateTarget) &&
        ::lstat((FolderOf(stateTarget) + "/" + plain).c_str(), &st) != 0 && errno == ENOENT)
        return 0;
    HeldLock lock(true, kPlayLockWaitMs);
    std::string folder;
    SideFile* record = nullptr;
    if (!SideFileFolder(name, lock, &plain, &record, &folder)) return -1;
    SideFile& side = *record;
    const std::string path = folder + "/" + plain;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return 0;
        ReportSide(side, kCauseWrite, path, std::strerror(errno));
        return -1;
    }
    // Only what could be replaced goes: a name for a file that could not be
    // read is left as it is, as a save would leave it.
    if (!Writable(side, path)) return -1;
    bool exists = false;
    struct stat target;
    const char* notReplaceable = nullptr;
    if (!Replaceable(path, false, &exists, &target, &notReplaceable)) {
        ReportSide(side, kCauseUnreadable, path, std::string(notReplaceable) + ", so it is not removed");
        return -1;
    }
    if (::unlink(path.c_str()) != 0) {
        ReportSide(side, kCauseWrite, path, Because("it cannot be removed", errno));
        return -1;
    }
    SyncFolder(folder);
    side.unreadable = false;
    side.saveReported = 0;
    return 0;
}

int BBGame::AppendSideFile(String name, String line) {
    HeldLock lock(true, kPlayLockWaitMs);
    IgnoreFileSizeSignal ignoreSizeSignal;
    std::string plain, folder;
    SideFile* record = nullptr;
    if (!SideFileFolder(name, lock, &plain, &record, &folder)) return -1;
    SideFile& side = *record;
    std::vector<unsigned char> bytes;
    line.Save(bytes);
    const std::string path = folder + "/" + plain;
    for (unsigned char c : bytes) {
        if (c == '\n' || c == '\r') {
            ReportSide(side, kCauseUnsafe, path, "a line to add holds a line end; it is not added");
            return -1;
        }
    }
    if (!Writable(side, path)) return -1;
    // Read and write, so that a file this process cannot read is never
    // added to, and the last byte can be looked at.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        ReportSide(side, kCauseUnreadable, path, Because("it cannot be opened to add a line", errno));
        return -1;
    }
    struct stat st;
    const char* refused = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refused = "it is not a regular file";
    } else if (st.st_size + off_t(bytes.size()) + 2 > kMaxSideFileBytes) {
        refused = "it would grow too large to be a file of the game; the line is not added";
    }
    if (refused) {
        ::close(fd);
        ReportSide(side, kCauseUnreadable, path, refused);
        return -1;
    }
    unsigned char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) last = '\n';
    if (last != '\n') bytes.insert(bytes.begin(), '\n');
    bytes.push_back('\n');
    bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ReportSide(side, kCauseWrite, path, std::strerror(err));
        return -2;
    }
    if (st.st_size == 0) SyncFolder(folder);
    side.saveReported = 0;
    return 0;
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
