// The host: what the game and the framework get from the platform through
// one object, BBGame. It delivers the host events to the delegate (each
// guarded, trapped and followed by one collection step), keeps the state
// file and the files beside it, decodes images and sounds, and maps the
// game's "gorvan:" paths to files. What a platform backend must add to it,
// and in which order the loop calls it, is host/contract.h;
// host/backend.h is the part every backend shares.
#ifndef ZORBEL_HOST_HOST_H
#define ZORBEL_HOST_HOST_H

#include <cstdio>
#include <string>
#include <vector>

#include "host/contract.h"
#include "runtime/runtime.h"

// ---------------------------------------------------------------------------
// The host. Plain native object (not collected); exactly one per process.
class BBGame {
public:
    BBGame();
    virtual ~BBGame();

    virtual void SetDelegate(BBGameDelegate* delegate);
    virtual BBGameDelegate* Delegate();
    virtual void SetKeyboardEnabled(bool enabled);
    virtual bool KeyboardEnabled();
    virtual void SetUpdateRate(int updateRate);
    virtual int UpdateRate();
    virtual bool Started();
    virtual bool Suspended();
    virtual int Millisecs();  // 0 here; a backend reads its clock

    // The state file ".gorvanstate" (in the start folder, or in the data
    // home for an installed game: host/paths.h), UTF-8 without a mark
    // (host/files.cpp tells how a save keeps the old scores safe). SaveState
    // writes only while it holds the state lock (taking it itself, or inside
    // the caller's LockState); it follows a symbolic link to the file it
    // names, writes a temporary file beside it, gives it the old file's
    // permission bits and owner, flushes it and renames it over the old one.
    // Nothing is written where no temporary file can be made (a read-only
    // folder) or the permissions cannot be kept, nor over a file that exists
    // but could not be read (by the last LoadState or now). Returns 0 exactly
    // when the new text took the old one's place; -1 when nothing was written
    // (no lock, an unreadable file, no safe way to write), -2 when the write
    // fell short; on both the old file is untouched and the caller keeps what
    // it meant to save for a later save. Each cause of failure is reported
    // once on standard error until a save succeeds.
    virtual int SaveState(String state);
    // The state text, or the empty string when there is no state file, or
    // when it is not a readable regular file of at most 1 MiB (reported once
    // on standard error; saves then leave it alone). Reading needs no lock;
    // the first call that has the lock (at once or within a few
    // milliseconds) also removes the temporary files killed saves left
    // beside the file saves write (".gorvanstate.unfinished-save." and six
    // letters or digits; never the state file itself).
    virtual String LoadState();
    // Advisory lock on the folder of the file saves write (after following
    // symbolic links; an installed game's data home is made first), shared
    // by every copy of the game that writes that file, so that one copy can
    // re-read, merge and save while the others wait. Nested calls count;
    // only the outermost takes the lock. LockState() tries for at most a few
    // milliseconds, so a game's frames never wait on another copy;
    // LockState(waitMs) waits up to waitMs milliseconds (a last save before
    // the program ends). False when the lock could not be had: saves made
    // before the matching UnlockState write nothing.
    bool LockState();
    bool LockState(int waitMs);
    void UnlockState();
    // Whether the text of the state file as it is now failed its checksums
    // (told under the lock, before the save that follows): a save that
    // replaces a damaged file first keeps it beside it as
    // ".gorvanstate.damaged" (or ".gorvanstate.damaged-2", -3...) and says so
    // on standard error.
    void SetStateDamaged(bool damaged);
    // The step every backend's loop takes once an update is due: updates,
    // each moving *nextUpdate on by `period`, until the next one lies ahead
    // or four have run, then one render. Still behind after four, the
    // backlog is dropped and the schedule restarts from now.
    void CatchUp(BBHostClock* clock, double* nextUpdate, double period);
    // Files beside the state file (".gorvangame"): `name` is a plain file
    // name (no '/', not "." or "..", nothing that starts ".gorvanstate"),
    // the file lives in the folder of the file SaveState writes and keeps
    // the state file's promises. A name that is not plain is refused and
    // said once on standard error; each call then does nothing (-1 or "").
    // The text, or "" when the file is absent, or when it is not a readable
    // regular file of at most 16 MiB in the desktop's files (1 MiB in the
    // browser's storage; said once; saves and appends then leave it alone).
    virtual String LoadSideFile(String name);
    // Replaces the file's text as SaveState does (temporary file, rename,
    // under the state lock, never over a file that could not be read) and
    // returns as SaveState does: 0 stored, -1 nothing written, -2 the write
    // fell short; each cause of failure is said once until a save succeeds.
    virtual int SaveSideFile(String name, String text);
    // Removes the file under the state lock: 0 when it is gone (or was never
    // there), -1 when it stays (said once).
    virtual int RemoveSideFile(String name);
    // Adds `line` and a line end at the file's end, never rewriting what it
    // holds: the file opened for appending under the state lock and the
    // bytes written in one call, after a line end of their own when the
    // file's last line lacks one (an append cut short). Refused (-1, said
    // once) for a line holding a line end, for a file that could not be read
    // and for a file that would grow past that size; -2 when the write fell
    // short. 0 when the line is in the file.
    virtual int AppendSideFile(String name, String line);
    // A whole text file (byte-order marks honoured), or the empty string.
    virtual String LoadString(String path);

    // The local date and time as "YYYY-MM-DD HH:MM:SS", from the system's
    // clock in the local time zone. ZORBEL_TODAY in the environment, when it
    // holds a date written "YYYY-MM-DD", stands for the date (tests fix the
    // day with it); the time of day still comes from the clock.
    virtual String LocalTime();
    // Hands a text to the platform's clipboard (the browser may offer its
    // share sheet instead). The text is UTF-8 bytes, ended by a zero byte:
    // the runtime's strings do not keep characters beyond U+FFFF, which a
    // copied text may hold. 0 when handed over, -1 when the platform has no
    // clipboard here.
    virtual int CopyText(const char* utf8);

    // The player's languages, best first, as the platform names them
    // ("pt_BR.UTF-8", "de-DE"). Here the environment's, in gettext's order:
    // LANGUAGE (a list separated by colons) when set and not empty, else
    // the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
    virtual std::vector<std::string> PreferredLanguages();
    // The bytes of language `language`'s compiled catalogue ("" when there
    // is none): here the file "LL/LC_MESSAGES/zorbel.mo" of the
    // locations' translation folder.
    virtual std::string LoadCatalogue(const std::string& language);

    // False here: the framework opens the audio device when the game starts.
    // True where it opens at the first sound the game plays: where a device
    // may only start after the player's first gesture (the browser), or
    // where a game that plays nothing should hold no device (the desktop).
    virtual bool OpensAudioAtFirstSound() { return false; }

    // True here: after making a texture's storage the renderer asks the GL
    // whether it was refused (a side it does not take, or no memory) and
    // falls back to power-of-two sides, or to no image. False where that
    // question stalls the program until the GPU has done all it was given
    // (WebGL), and the GL takes every texture the renderer makes (WebGL
    // takes any side for clamped, unfiltered textures without mipmaps).
    virtual bool ChecksNewTextures() { return true; }

    // True while the art of the window's scale is still on its way (the
    // browser fetches it behind the loading screen): the game's loader waits
    // for it. A backend that has every file from the start never sets it.
    void SetArtArriving(bool arriving) { _artArriving = arriving; }
    bool ArtArriving() const { return _artArriving; }

    // false here; a backend reads the joystick.
    virtual bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons);

    // "gorvan:" paths to file names. Here every path maps to "" (no file).
    virtual String PathToFilePath(String path);
    // Opens a mapped path; null when the mapping is empty or the open fails.
    // The UTF-16 name is handed to the file system as UTF-8.
    virtual FILE* OpenFile(String path, String mode);
    // The whole file as a malloc'ed buffer (the caller frees it; never null
    // for an existing empty file), its size in *length; null when it cannot
    // be opened. Sets gc_force_sweep.
    virtual unsigned char* LoadData(String path, int* length);

    // Image file to pixels through stb_image, in the file's own component
    // count (1 grey, 2 grey+alpha, 3 RGB, 4 RGBA), rows top to bottom.
    // Null when the file cannot be opened or decoded, or when its header
    // gives a side longer than maxImageSide (checked before decoding). The
    // caller frees the buffer with free(). Sets gc_force_sweep whenever the
    // file opened.
    virtual unsigned char* LoadImageData(String path, int* width, int* height, int* components);
    // Longest image side the renderer is given: 8192 pixels, which every
    // OpenGL the game runs on takes as a texture side (256 MiB of RGBA at
    // most).
    static int maxImageSide;
    // ".wav" (integer PCM, host/wav.h) or ".ogg" (stb_vorbis, 16-bit) file,
    // extension matched in any case, to interleaved PCM; see host/wav.h for
    // the outputs. Null on any failure. The caller frees the buffer with
    // free(). Sets gc_force_sweep whenever the file opened.
    virtual unsigned char* LoadAudioData(String path, int* length, int* channels, int* format,
                                         int* hertz);

    // The window seam (see BBHostWindow); null means no window. The graphics
    // device asks it for the window size and the buffer swap.
    void SetHostWindow(BBHostWindow* window) { _hostWindow = window; }
    BBHostWindow* HostWindow() { return _hostWindow; }

    // An exception escaped an event: "Gorvan Runtime Error : Uncaught Gorvan
    // Exception" and exit code -1.
    virtual void Die(ThrowableObject* ex);
    // One collection step; the delegate is marked first.
    virtual void gc_collect();

    // Host events. Each is delivered only when its guard holds:
    //   StartGame        not yet started          (_started = true first)
    //   SuspendGame      started, not suspended   (_suspended = true first)
    //   ResumeGame       started and suspended    (_suspended = false first)
    //   UpdateGame       started, not suspended
    //   RenderGame, KeyEvent, MouseEvent, TouchEvent, MotionEvent,
    //   DiscardGraphics  started
    // A delivered event calls the delegate inside a trap (an escaped
    // ThrowableObject* goes to Die), then runs one collection step. A
    // refused event does nothing at all.
    virtual void StartGame();
    virtual void SuspendGame();
    virtual void ResumeGame();
    virtual void UpdateGame();
    virtual void RenderGame();
    virtual void KeyEvent(int event, int data);
    virtual void MouseEvent(int event, int data, float x, float y);
    virtual void TouchEvent(int event, int data, float x, float y);
    virtual void MotionEvent(int event, int data, float x, float y, float z);
    virtual void DiscardGraphics();

    // True once after the window system lost the picture on screen (an
    // exposed or damaged window): the next render must draw even if nothing
    // changed. Always false here.
    virtual bool TakeRedrawRequest();

    // For test drivers that start the program again in the same process:
    // the host forgets that the game started and was suspended.
    void ForgetStart() { _started = _suspended = false; }

    static BBGame* _game;  // the one host (set by the constructor)

protected:
    bool _artArriving = false;
    BBGameDelegate* _delegate;
    bool _keyboardEnabled;
    int _updateRate;
    bool _started;
    bool _suspended;
    BBHostWindow* _hostWindow;
};

// Bare asset name to data path: a path whose first '/' is that of its first
// ":/" (a scheme or a drive), or one beginning "./" or "/", is returned as it
// is; anything else gets "gorvan://data/" in front.
String bb_data_FixDataPath(String path);

// "gorvan://data/" becomes a file of the data folder in force, and
// "gorvan://internal/", "gorvan://external/" files of "internal/" and
// "external/" beside the state file (host/paths.h; run from a build folder:
// "./data/", "./internal/", "./external/"); any other "gorvan:" path ""
// (no file); everything else is unchanged.
String bb_host_LocalFilePath(String path);

// The environment's languages in gettext's order (BBGame::PreferredLanguages
// reads them with these four variables); any may be null.
std::vector<std::string> bb_environment_languages(const char* language, const char* lcAll, const char* lcMessages,
                                                  const char* lang);

#endif
