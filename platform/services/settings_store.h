#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/status.h"

namespace kes::services {

// One stored value, as listed by SettingsStore::entries().
struct SettingEntry {
    std::string section;
    std::string key;
    std::string text;
};

// What was found wrong with the settings file when the program started, for the user.
struct StoreTrouble {
    enum class Kind {
        None,
        // The file did not read whole: the original went to `path`, what could be read stays.
        SetAside,
        // The file did not read whole and could not be set aside (`reason` says why): what could be
        // read is used, and the file at `path` is left as it is.
        Damaged,
        // The file is a link to `path`, which is no settings file: left alone, nothing is stored.
        NotASettingsFile,
        // `path` cannot be read (not a regular file, another user's, locked): defaults are used.
        Unreadable,
        // There is nowhere private to keep settings: defaults are used, nothing is stored.
        NoStore,
    };
    Kind kind = Kind::None;
    std::string path;
    std::string reason;
    // For SetAside and Damaged: some value could still be read, so not everything is a default.
    bool kept_values = false;
};

// Every value of the store as one read found it, and what was wrong with the file then.
struct SettingsSnapshot {
    StoreTrouble trouble;
    std::vector<SettingEntry> values;

    // The text of section/key as read, or `default_text`.
    std::string read(std::string_view section, std::string_view key, std::string_view default_text) const;
    bool contains(std::string_view section, std::string_view key) const;
};

// The per-user store of text settings of one application: a key file
// <config folder>/<application>/settings.ini, read and written with GKeyFile.
// Whatever write() puts in the file reads back whole: a change that would make a file the
// store sets aside (over 1 MB) is refused.
//
// Every text round-trips byte for byte (blanks at either end, = # ; [ ] \,
// tabs, CR, LF, Chinese, the empty text). Writes are atomic (temporary file,
// fsync, rename) and made under a lock that re-reads the file first, so two
// writers never lose each other's keys; several keys written together reach
// the file in one replace. Only a regular file of this user, in a folder of
// this user, is read, and nothing is opened in a way that could block. A file
// that does not read whole (a stray line, a byte-order mark, a zero byte, a bad
// group header, text that is not UTF-8) is read for what still reads, and moved aside as
// settings.ini.corrupt-YYYYMMDD-HHMMSS, with what could be read in its place, at the program's
// start or by the next write; one over 1 MB is moved aside unread.
// The folder is created 0700 on the first write, the file is 0600. A file that is a
// symbolic link stays one: writes replace the file it leads to, keeping its mode, but only
// when that file is missing or already holds one of the store's own groups; any other is no
// settings file, never read, moved nor written.
// Every call re-reads the file, so values written by another process show at once; a read
// never waits for the lock.
class SettingsStore {
public:
    // The store of `application` (for example "Ravelo") in the user's configuration folder.
    // `own_groups` are the groups the program keeps: a linked file holding none of them is not
    // its settings file. Without them, a linked file with any group is.
    explicit SettingsStore(std::string application, std::vector<std::string> own_groups = {});
    // A store kept in `file_path` (its folder is created on the first write); for tools and tests.
    static SettingsStore at_path(std::string file_path, std::vector<std::string> own_groups = {});

    // Full path of the key file, whether it exists or not.
    const std::string& path() const { return path_; }

    // The stored text of section/key, or `default_text` when the key, its
    // section or the file is missing or the file cannot be read.
    std::string read(std::string_view section, std::string_view key, std::string_view default_text) const;

    // True when section/key is stored (an empty text counts as stored).
    bool contains(std::string_view section, std::string_view key) const;

    // Creates or replaces section/key. On failure nothing is changed on disk
    // and the message says why (for example the folder is not writable).
    Status write(std::string_view section, std::string_view key, std::string_view text);
    // Every change in order, in one replace of the file: all of them reach it or none.
    Status write(const std::vector<SettingEntry>& changes);

    // Every value in one read, for the start of a program: a damaged file is set aside (one
    // wait for the lock at most) and the trouble says what was wrong and what was kept, so the
    // user hears of it once. With `SetAside::No` the file is only read, for a tool that looks.
    enum class SetAside { Yes, No };
    SettingsSnapshot read_all(SetAside set_aside = SetAside::Yes) const;
    // read_all()'s trouble alone.
    StoreTrouble repair() const;

    // Every stored value in file order, as read() sees them; empty when there is no readable file.
    std::vector<SettingEntry> entries() const;

    // Success when the file is missing or parses; otherwise why it cannot be used.
    // Unlike read(), this leaves an unparsable file where it is.
    Status check() const;

    // A section or key name the file can hold: non-empty UTF-8 without control
    // characters, without [ ] (and for keys without =), with no blank at either end.
    static bool valid_section_name(std::string_view section);
    // A name that can be a folder of its own: non-empty, no /, not . or .., no control characters.
    static bool valid_application_name(std::string_view application);
    static bool valid_key_name(std::string_view key);

private:
    SettingsStore(std::string file_path, std::vector<std::string> own_groups, int);
    // Failure when the file's folder is not this user's.
    Status check_folder() const;

    std::string path_;
    std::vector<std::string> own_groups_;
    // Why there is no path.
    std::string refusal_;
    // The folder is the application's own, so it is kept 0700 even when it existed before.
    bool own_folder_ = false;
};

// $XDG_CONFIG_HOME when set to an absolute path, else ~/.config.
std::string user_config_folder();

// The runtime's two setting operations, on the store of `application`.
std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view default_text);
Status SaveSetting(std::string_view application, std::string_view section, std::string_view key, std::string_view text);

}  // namespace kes::services
