// The state text in the browser: the page's localStorage, under the key
// "zorbel:.gorvanstate", holding the very text the desktop keeps in its
// ".gorvanstate" file; each file beside it under "zorbel:" and its name
// (".gorvangame" under "zorbel:.gorvangame"). This file holds the page's
// side (reads and writes of localStorage); BBWebGame::LoadState, SaveState
// and the side-file calls (web_game.cpp) keep the host's promises on top of
// it.
//
// Why localStorage. The game's LoadState and SaveState are synchronous, and
// its save merges under LockState: it re-reads the stored text, adds the
// games it finished and writes the result. localStorage is read and written
// synchronously, is shared by every page of the origin (another tab's write
// is what the next read returns) and is kept by the browser itself, so a
// save is complete when setItem returns: nothing is left to flush when the
// page is hidden or closed (the browser writes it to the disk on its own
// schedule; only a crash of the whole browser right after could lose it),
// and a failed write (storage full or switched off) is known at once and
// reported. IndexedDB (Emscripten's IDBFS) is
// asynchronous only: each page would work on its own copy read at start,
// and a save would be done only some time after the game was told so.
// Asyncify, which could make it look synchronous, costs too much size and
// speed for one small text.
//
// The IDBFS layout of earlier versions (the file ".gorvanstate" in the
// IndexedDB database "/save") is read once, before main, by page/pre.js and
// copied here when this key has no text yet.
//
// Tabs saving at once. The merge (re-read, merge, write) runs inside one
// task of the page's single script thread, and changes made by other tabs
// reach this page only between tasks, so a page never sees another's write
// half way through its own merge. That is not an exclusion across pages:
// the browser publishes a write to pages in other processes asynchronously
// (Chromium gives each renderer its own copy of the data, kept current by
// messages; the storage mutex that early drafts of the HTML standard
// described was dropped), so two tabs that finish games within those few milliseconds
// of each other can both read the older text, and the later write then
// drops the other's game. Games finished by hand are seconds apart; the
// Web Locks API, which could close that window, only grants its lock
// asynchronously, which the synchronous save cannot wait for, so the window
// is accepted.
#include <emscripten/emscripten.h>

#include "host/web/web_host.h"

// The stored text of `name` (".gorvanstate", or a file beside it such as
// ".gorvangame", under the key "zorbel:" + name): its length in UTF-8
// bytes, -1 when nothing is stored, -2 when the storage cannot be read
// (switched off or refused by the browser). The text is kept for
// page_storage_copy, which the same task calls next.
EM_JS(int, page_storage_length, (const char* name), {
    var file = UTF8ToString(name);
    var text;
    try {
        text = window.localStorage.getItem("zorbel:" + file);
    } catch (e) {
        if (file === ".gorvanstate")
            console.error("Zorbel: the stored scores cannot be read (" + e + "); nothing will be stored over them");
        else
            console.error("Zorbel: the stored " + file + " cannot be read (" + e + "); nothing will be stored over it");
        return -2;
    }
    Module.zorbelStateRead = text;
    return text === null ? -1 : lengthBytesUTF8(text);
});

// The text page_storage_length found, as UTF-8 with a terminating zero
// into `size` bytes at `out`.
EM_JS(void, page_storage_copy, (char* out, int size), {
    stringToUTF8(Module.zorbelStateRead || "", out, size);
    Module.zorbelStateRead = null;
});

// 0 when the text is stored, -1 with the reason on the console otherwise
// (the stored text is then as it was).
EM_JS(int, page_storage_write, (const char* name, const char* bytes, int length, int report), {
    try {
        window.localStorage.setItem("zorbel:" + UTF8ToString(name), UTF8ToString(bytes, length));
        return 0;
    } catch (e) {
        var file = UTF8ToString(name);
        if (report) console.error("Zorbel: " + (file === ".gorvanstate" ? "the scores" : file) + " could not be stored: " + e);
        return -1;
    }
});

// 0 when nothing is stored under the name any more, -1 otherwise.
EM_JS(int, page_storage_remove, (const char* name, int report), {
    try {
        window.localStorage.removeItem("zorbel:" + UTF8ToString(name));
        return 0;
    } catch (e) {
        if (report) console.error("Zorbel: " + UTF8ToString(name) + " could not be removed: " + e);
        return -1;
    }
});

EM_JS(void, page_storage_too_large, (const char* name), {
    var file = UTF8ToString(name);
    if (file === ".gorvanstate")
        console.error("Zorbel: the stored scores are too large to be the game's; nothing will be stored over them");
    else
        console.error("Zorbel: the stored " + file + " is too large to be the game's; nothing will be stored over it");
});

// The host's side of the storage (web_host.h). Plain functions, so that
// the linker takes this file whenever the host uses the storage.
extern "C" {
int zorbel_storage_length(const char* name) { return page_storage_length(name); }
void zorbel_storage_copy(char* out, int size) { page_storage_copy(out, size); }
int zorbel_storage_write(const char* name, const char* bytes, int length, int report) {
    return page_storage_write(name, bytes, length, report);
}
int zorbel_storage_remove(const char* name, int report) { return page_storage_remove(name, report); }
void zorbel_storage_too_large(const char* name) { page_storage_too_large(name); }
}

// The page's read-only test hook: Module._zorbel_updates().
extern "C" EMSCRIPTEN_KEEPALIVE int zorbel_updates() { return BBWebGame::_webGame ? BBWebGame::_webGame->_updates : 0; }
