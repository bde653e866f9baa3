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
};

// The per-user store of text settings of one application: a key file
// <config folder>/<application>/settings.ini, read and written with GKeyFile.
//
// Every text round-trips byte for byte (blanks at either end, = # ; [ ] \,
// tabs, CR, LF, Chinese, the empty text). Writes are atomic (temporary file,
// fsync, rename) and made under a lock that re-reads the file first, so two
// writers never lose each other's keys; several keys written together reach
// the file in one replace. Only a regular file of this user, in a folder of
// this user, is read, and nothing is opened in a way that could block. A file
// that does not read whole (a stray line, a byte-order mark, a zero byte, a bad
// group header) is moved aside as settings.ini.corrupt-YYYYMMDD-HHMMSS and
// what could still be read takes its place; one over 1 MB is moved aside unread.
// The folder is created 0700 on the first write, the file is 0600. A file that is a
// symbolic link stays one: writes replace the file it leads to, unless that file is
// no settings file, which is then never moved nor written.
// Every call re-reads the file, so values written by another process show at once.
class SettingsStore {
public:
    // The store of `application` (for example "Ravelo") in the user's configuration folder.
    explicit SettingsStore(std::string application);
    // A store kept in `file_path` (its folder is created on the first write); for tools and tests.
    static SettingsStore at_path(std::string file_path);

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

    // Sets a damaged file aside as a read would, and says what was wrong; for the start of a
    // program, so the user hears of it once.
    StoreTrouble repair() const;

    // Every stored value in file order; empty when there is no readable file.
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
    explicit SettingsStore(std::string file_path, int);
    // Failure when the file's folder is not this user's.
    Status check_folder() const;

    std::string path_;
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
