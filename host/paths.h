// Where the game's data folder, its translations and its state file live.
//
// Run from a folder that holds "data" (the build folder, every test), both
// stay in that folder: "./data/" and "./.gorvanstate", as they always were.
// Otherwise the game is an installed one: its data is the folder
// "share/zorbel/data" beside the executable's prefix (found from the
// executable's real location, so a moved prefix still works), and the state
// file lives in the player's data home, "$XDG_DATA_HOME/zorbel/" (by default
// "~/.local/share/zorbel/"), created owner-only on first use. The
// translations are "./locale" beside "./data", or "share/locale" beside
// "share/zorbel" when installed, as the freedesktop layout has them.
//
// BBHostLocations holds the choice; bb_choose_locations makes it (the only
// function a platform without installed folders replaces); until the process
// entry installs one with bb_set_locations, the build-folder choice holds.
#ifndef ZORBEL_HOST_PATHS_H
#define ZORBEL_HOST_PATHS_H

#include <string>
#include <vector>

#include "runtime/string.h"

struct BBHostLocations {
    std::string dataDir;   // "./data" or an absolute folder, no trailing '/'
    std::string stateDir;  // folder of the state file: "." or the data home's "zorbel"
    // The translations: "LL/LC_MESSAGES/zorbel.mo" in this folder, "./locale"
    // beside the data folder or the prefix's "share/locale".
    std::string localeDir;
    bool installed = false;
    // The data folder's full name for messages ("" when dataDir is that).
    std::string dataDirName;
    // The state file's path: stateDir + "/.gorvanstate".
    std::string StateFile() const;
};

// The start folder's choice: "./data" and ".".
BBHostLocations bb_build_folder_locations();

// The inputs of the choice, read from the process by bb_choose_locations
// and given directly by tests.
struct BBLocationInputs {
    bool startFolderHasData = false;  // "./data" holds the game's data
    std::string executable;           // the executable's real path ("" unknown)
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
};

// The installed data folder for an executable at `executable`
// ("/p/bin/zorbel" -> "/p/share/zorbel/data"); "" when it has no folder.
std::string bb_installed_data_dir(const std::string& executable);
// The player's data home: $XDG_DATA_HOME when it is an absolute path,
// otherwise $HOME/.local/share; "" when neither is usable.
std::string bb_user_data_home(const char* xdgDataHome, const char* home);

// The files the game cannot run without, relative to its data folder: the
// framework's default font, the buttons and icons of every screen, the font
// of the texts and score lists, the title and the playing pieces. Null-ended.
extern const char* const kBBGameDataFiles[];
// What `folder` lacks of kBBGameDataFiles: a missing sub-folder once, as
// "common/", otherwise each missing file. Empty when it holds them all.
std::vector<std::string> bb_missing_game_data(const std::string& folder);

// The choice from given inputs. False when no folder holds the game's data
// (bb_missing_game_data); `tried` then lists the folders looked at, in order.
bool bb_choose_locations_from(const BBLocationInputs& in, BBHostLocations* out,
                              std::vector<std::string>* tried);
// True when the start folder's "data" holds the game's data (all of
// kBBGameDataFiles), so that an unrelated or partial "data" folder, such as
// one in the home folder an installed game is started from, is passed over.
bool bb_start_folder_has_game_data();
// The choice made for this process: its start folder, its executable
// (/proc/self/exe, or argv0 when that cannot be read) and its environment.
bool bb_choose_locations(const char* argv0, BBHostLocations* out, std::vector<std::string>* tried);

// File names are bytes, not always UTF-8 (a Latin-1 home folder). A name's
// text: UTF-8 sequences decode as usual, and each byte that starts no valid
// sequence becomes the lone unit 0xDC00 + byte (0xDC80..0xDCFF), which no
// decoded text holds otherwise.
String bb_path_text(const std::string& bytes);
// The bytes of a name's text: those lone units become their byte again,
// everything else is UTF-8 (surrogate pairs as one four-byte sequence), so
// bb_path_bytes(bb_path_text(b)) == b. False for a text with a NUL unit,
// which no file name can hold.
bool bb_path_bytes(const String& text, std::string* out);

// A name for a file beside the state file (".gorvangame"): true with its
// bytes when it is a plain file name (not empty, no '/', not "." or "..",
// not starting ".gorvanstate", which the state file and its companions
// use); otherwise false, said once per name on standard error.
bool bb_side_file_name(const String& name, std::string* out);

// The locations in force (the build-folder choice until set).
const BBHostLocations& bb_locations();
void bb_set_locations(const BBHostLocations& locations);

// The state file's path for reading.
std::string bb_state_file_for_reading();
// Why the state file's folder could not be made, without making it: "" when
// it exists or its nearest existing parent is a folder this process may
// write in; otherwise the path in the way and the reason
// ("/a/file: Not a directory").
std::string bb_state_folder_problem();

// The state file's path for writing: creates its folder first when it is
// missing (each new folder owner-only, 0700); "" when that fails.
std::string bb_state_file_for_writing();

#endif
