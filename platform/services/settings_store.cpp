#include "platform/services/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/services/file_util.h"

namespace kes::services {
namespace {

constexpr const char* kFileName = "settings.ini";
constexpr const char* kTempInfix = ".tmp-";
constexpr int kLockWaitMs = 5000;

struct KeyFileDeleter {
    void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// NotSettings: a link whose target is no settings file of ours, never read nor written.
enum class LoadState { Missing, Parsed, Damaged, TooLarge, Unreadable, NotSettings };

struct Loaded {
    LoadState state = LoadState::Missing;
    // For Parsed and Damaged: every group and key that could be read.
    KeyFilePtr file;
    std::string error;
};

// A settings file far beyond what the program writes is no settings file: reading it on every
// call would stall the window.
constexpr off_t kMaxFileSize = 1 << 20;

bool parses(const std::string& text) {
    KeyFilePtr probe(g_key_file_new());
    return g_key_file_load_from_data(probe.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
}

// The lines of a damaged file that still read: groups with a sound header and their key lines,
// comments and blanks. Keys under a header that does not read have no group and are dropped.
std::string salvage(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string kept;
    bool in_group = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // GKeyFile would not give back a value that is not UTF-8; such a line is no setting.
        const bool readable = line.find('\0') == std::string::npos &&
                              g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr);
        const size_t first = line.find_first_not_of(" \t\r");
        bool keep = false;
        if (!readable) {
            // The keys under a header that does not read belong to no group we know.
            if (line[0] == '[') in_group = false;
        } else if (first == std::string::npos || line[first] == '#') {
            keep = true;
        } else if (line[0] == '[') {
            in_group = parses(line + "\n");
            keep = in_group;
        } else {
            keep = in_group && parses("[g]\n" + line + "\n");
        }
        if (keep) kept += line + "\n";
    }
    return kept;
}

// Why `contents` does not read whole, loaded into `file` (comments kept, so the ones a user put
// in by hand survive our writes); empty when it does.
std::string damage(const std::string& contents, GKeyFile* file) {
    // A zero byte would cut a value short in GKeyFile and a later write would lose the rest of its
    // line; a byte-order mark is read as part of the first line; a value that is not UTF-8 would
    // read as missing, and the next write would drop it unseen.
    if (std::memchr(contents.data(), '\0', contents.size()) != nullptr) return "the file holds a zero byte";
    if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0) return "the file starts with a byte-order mark";
    if (!g_utf8_validate(contents.data(), static_cast<gssize>(contents.size()), nullptr))
        return "the file holds text that is not UTF-8";
    GError* error = nullptr;
    if (!g_key_file_load_from_data(file, contents.data(), contents.size(), G_KEY_FILE_KEEP_COMMENTS, &error)) {
        std::string message = error->message;
        g_error_free(error);
        return message;
    }
    return {};
}

// Opens without blocking (a FIFO or a device in the file's place would hang us in open or read)
// and reads only a regular file of this user.
Loaded load(const std::string& path) {
    Loaded result;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A file where a folder of the path should be: no settings file can be there either.
        result.state = errno == ENOENT || errno == ENOTDIR ? LoadState::Missing : LoadState::Unreadable;
        result.error = detail::errno_message("cannot read", path);
        return result;
    }
    struct stat st {};
    std::string contents;
    if (fstat(fd, &st) != 0) {
        result.state = LoadState::Unreadable;
        result.error = detail::errno_message("cannot read", path);
    } else if (!S_ISREG(st.st_mode)) {
        result.state = LoadState::Unreadable;
        result.error = "cannot read " + path + ": not a regular file";
    } else if (st.st_uid != geteuid()) {
        result.state = LoadState::Unreadable;
        result.error = "cannot read " + path + ": the file belongs to another user";
    } else if (st.st_size > kMaxFileSize) {
        result.state = LoadState::TooLarge;
        result.error = "the file is larger than " + std::to_string(kMaxFileSize / 1024) + " KB";
    } else {
        result.state = LoadState::Parsed;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.state = LoadState::Unreadable;
                result.error = detail::errno_message("cannot read", path);
                break;
            }
            if (n == 0) break;
            contents.append(buffer, static_cast<size_t>(n));
            // It grew while we read it.
            if (contents.size() > static_cast<size_t>(kMaxFileSize)) {
                result.state = LoadState::TooLarge;
                result.error = "the file is larger than " + std::to_string(kMaxFileSize / 1024) + " KB";
                break;
            }
        }
    }
    close(fd);
    if (result.state != LoadState::Parsed) return result;
    result.file.reset(g_key_file_new());
    result.error = damage(contents, result.file.get());
    if (result.error.empty()) return result;
    result.state = LoadState::Damaged;
    const std::string kept = salvage(contents);
    result.file.reset(g_key_file_new());
    if (!g_key_file_load_from_data(result.file.get(), kept.data(), kept.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr))
        result.file.reset(g_key_file_new());
    return result;
}

bool has_control_or_bad_utf8(std::string_view s) {
    if (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return true;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool valid_name(std::string_view name) {
    if (name.empty() || has_control_or_bad_utf8(name)) return false;
    if (is_blank(name.front()) || is_blank(name.back())) return false;
    return name.find_first_of("[]") == std::string_view::npos;
}

// GKeyFile escapes a leading blank but leaves trailing ones raw, and a reader
// of another version may trim them; escape them too so they always come back.
void escape_trailing_blanks(GKeyFile* file, const gchar* section, const gchar* key) {
    GCharPtr raw(g_key_file_get_value(file, section, key, nullptr));
    if (!raw) return;
    std::string value(raw.get());
    size_t end = value.size();
    while (end > 0 && is_blank(value[end - 1])) --end;
    if (end == value.size()) return;
    std::string escaped = value.substr(0, end);
    for (size_t i = end; i < value.size(); ++i) escaped += value[i] == ' ' ? "\\s" : "\\t";
    g_key_file_set_value(file, section, key, escaped.c_str());
}

// GKeyFile writes a raw value back as it read it, yet reads some of them back otherwise (a value
// that ends in a carriage return loses it); those are stored escaped, so a write changes no other.
void escape_values_that_would_change(GKeyFile* file) {
    gsize length = 0;
    GCharPtr data(g_key_file_to_data(file, &length, nullptr));
    KeyFilePtr again(g_key_file_new());
    if (!data || !g_key_file_load_from_data(again.get(), data.get(), length, G_KEY_FILE_KEEP_COMMENTS, nullptr)) return;
    gchar** groups = g_key_file_get_groups(file, nullptr);
    for (gchar** g = groups; g != nullptr && *g != nullptr; ++g) {
        gchar** keys = g_key_file_get_keys(file, *g, nullptr, nullptr);
        for (gchar** k = keys; k != nullptr && *k != nullptr; ++k) {
            GCharPtr want(g_key_file_get_string(file, *g, *k, nullptr));
            if (!want) continue;
            GCharPtr got(g_key_file_get_string(again.get(), *g, *k, nullptr));
            if (got && std::strcmp(got.get(), want.get()) == 0) continue;
            g_key_file_set_string(file, *g, *k, want.get());
            escape_trailing_blanks(file, *g, *k);
        }
        g_strfreev(keys);
    }
    g_strfreev(groups);
}

std::string dated_corrupt_name(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    for (int n = 2; access(name.c_str(), F_OK) == 0; ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The file a link at `path` leads to, so a write replaces that file and keeps the user's link;
// `path` itself when it is no link.
std::string follow_links(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string link(4096, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) break;
        link.resize(static_cast<size_t>(n));
        target = link.front() == '/' ? link : detail::parent_folder(target) + "/" + link;
    }
    return target;
}

// Holds the store's write lock: a separate file, so the data file itself can be replaced by rename.
class WriteLock {
public:
    explicit WriteLock(const std::string& data_path) {
        const std::string lock_path = data_path + ".lock";
        // Read-only is enough for flock, and opens a lock file an odd umask left without write permission.
        fd_ = detail::open_private(lock_path, O_RDONLY);
        if (fd_ < 0) {
            error_ = errno == EINVAL || errno == EPERM
                         ? "cannot use the lock " + lock_path + ": not a regular file of this user"
                         : detail::errno_message("cannot open the lock", lock_path);
            return;
        }
        const long long deadline = detail::now_ms() + kLockWaitMs;
        // Waiting without a limit would hang the program behind a stuck tool.
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || detail::now_ms() >= deadline) {
                error_ = "the settings are locked by another program: " + lock_path;
                close(fd_);
                fd_ = -1;
                return;
            }
            usleep(5000);
        }
    }
    ~WriteLock() {
        if (fd_ >= 0) close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Call with the write lock held: a temporary file left there belongs to a writer that died.
void remove_stale_temporaries(const std::string& path) {
    const std::string folder = detail::parent_folder(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + kTempInfix;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (struct dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

Status write_all(int fd, const char* data, size_t size, const std::string& path) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return Status::failure(detail::errno_message("cannot write", path));
        }
        done += static_cast<size_t>(n);
    }
    return Status::success();
}

// Writes `data` beside `path` with `mode`, flushes it and renames it over `path`.
Status replace_file(const std::string& path, const char* data, size_t size, mode_t mode = 0600) {
    std::string temp = path + kTempInfix + "XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Status::failure(detail::errno_message("cannot create a file in", detail::parent_folder(path)));
    Status status = write_all(fd, data, size, temp);
    if (status && fchmod(fd, mode) != 0) status = Status::failure(detail::errno_message("cannot protect", temp));
    if (status && fsync(fd) != 0) status = Status::failure(detail::errno_message("cannot flush", temp));
    if (close(fd) != 0 && status) status = Status::failure(detail::errno_message("cannot write", temp));
    if (status && rename(temp.c_str(), path.c_str()) != 0) {
        status = Status::failure(detail::errno_message("cannot replace", path));
    }
    if (!status) {
        unlink(temp.c_str());
        return status;
    }
    // The rename itself must reach the disk, or a crash could bring back the old file.
    const std::string folder = detail::parent_folder(path);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return Status::success();
}

bool is_link(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

Status encode(GKeyFile* file, std::string& out) {
    escape_values_that_would_change(file);
    gsize length = 0;
    GCharPtr data(g_key_file_to_data(file, &length, nullptr));
    if (!data) return Status::failure("cannot encode the settings");
    out.assign(data.get(), length);
    return Status::success();
}

// Call with the write lock held, on a Damaged or TooLarge file that is no link's target. The
// original goes to a dated name beside it; what could still be read takes its place, so the
// user's figures outlive a stray line. Nothing changes when the original cannot be kept.
Status set_aside(const std::string& file, Loaded& loaded, std::string& aside) {
    aside = dated_corrupt_name(file);
    std::string kept;
    if (loaded.state == LoadState::Damaged && loaded.file) {
        if (Status encoded = encode(loaded.file.get(), kept); !encoded) return encoded;
    }
    const auto say = [&] {
        std::fprintf(stderr, "settings file could not be read whole (%s) and was moved to %s\n", loaded.error.c_str(),
                     aside.c_str());
    };
    // A second name for the original first, so the file is never missing while it is replaced.
    if (!kept.empty() && link(file.c_str(), aside.c_str()) == 0) {
        if (Status replaced = replace_file(file, kept.data(), kept.size()); !replaced) {
            unlink(aside.c_str());
            return replaced;
        }
        say();
        return Status::success();
    }
    if (rename(file.c_str(), aside.c_str()) != 0) {
        return Status::failure("cannot move the unreadable settings file " + file + " aside: " + std::strerror(errno));
    }
    say();
    if (!kept.empty()) return replace_file(file, kept.data(), kept.size());
    return Status::success();
}

std::string not_a_settings_file(const std::string& file, const Loaded& loaded) {
    return "the settings link leads to " + file + ", which is not a settings file (" + loaded.error +
           "); it is left as it is";
}

bool holds_own_group(GKeyFile* file, const std::vector<std::string>& own_groups) {
    gsize count = 0;
    gchar** groups = g_key_file_get_groups(file, &count);
    bool found = false;
    for (gsize i = 0; i < count && !found; ++i)
        found = own_groups.empty() || std::find(own_groups.begin(), own_groups.end(), groups[i]) != own_groups.end();
    g_strfreev(groups);
    return found;
}

// The store's file at `path`. Through a link only a missing file or one that already holds one of
// `own_groups`: a user's other file linked there by mistake (an empty one, notes, a desktop
// entry) must never be rewritten.
Loaded load_store(const std::string& path, const std::vector<std::string>& own_groups) {
    Loaded loaded = load(path);
    if (!is_link(path) || loaded.state == LoadState::Missing || loaded.state == LoadState::Unreadable) return loaded;
    if (loaded.state == LoadState::Parsed && holds_own_group(loaded.file.get(), own_groups)) return loaded;
    if (loaded.state == LoadState::Parsed)
        loaded.error = own_groups.empty() ? "it holds no group" : "it holds none of the program's groups";
    loaded.state = LoadState::NotSettings;
    loaded.file.reset();
    return loaded;
}

std::vector<SettingEntry> entries_of(const Loaded& loaded) {
    std::vector<SettingEntry> result;
    if ((loaded.state != LoadState::Parsed && loaded.state != LoadState::Damaged) || !loaded.file) return result;
    gchar** groups = g_key_file_get_groups(loaded.file.get(), nullptr);
    for (gchar** g = groups; g != nullptr && *g != nullptr; ++g) {
        gchar** keys = g_key_file_get_keys(loaded.file.get(), *g, nullptr, nullptr);
        for (gchar** k = keys; k != nullptr && *k != nullptr; ++k) {
            GCharPtr value(g_key_file_get_string(loaded.file.get(), *g, *k, nullptr));
            if (value) result.push_back({*g, *k, value.get()});
        }
        g_strfreev(keys);
    }
    g_strfreev(groups);
    return result;
}

}  // namespace

SettingsStore::SettingsStore(std::string application, std::vector<std::string> own_groups)
    : own_groups_(std::move(own_groups)) {
    const bool usable = valid_application_name(application);
    const std::string config = user_config_folder();
    // An unusable name, or no private folder to keep it in, gets no path: reads give defaults
    // and writes fail with a reason.
    if (!usable) {
        refusal_ = "invalid application name for the settings";
    } else if (config.empty()) {
        refusal_ = "there is no home folder to keep the settings in";
    } else {
        path_ = config + "/" + application + "/" + kFileName;
    }
    own_folder_ = usable;
}

SettingsStore::SettingsStore(std::string file_path, std::vector<std::string> own_groups, int)
    : path_(std::move(file_path)), own_groups_(std::move(own_groups)) {}

SettingsStore SettingsStore::at_path(std::string file_path, std::vector<std::string> own_groups) {
    return SettingsStore(std::move(file_path), std::move(own_groups), 0);
}

bool SettingsStore::valid_section_name(std::string_view section) { return valid_name(section); }

bool SettingsStore::valid_application_name(std::string_view application) {
    return !application.empty() && application != "." && application != ".." &&
           application.find('/') == std::string_view::npos && !has_control_or_bad_utf8(application);
}

bool SettingsStore::valid_key_name(std::string_view key) {
    return valid_name(key) && key.find('=') == std::string_view::npos && key.front() != '#';
}

SettingsSnapshot SettingsStore::read_all(SetAside set_aside_damaged) const {
    SettingsSnapshot snapshot;
    StoreTrouble& trouble = snapshot.trouble;
    if (path_.empty()) {
        trouble.kind = StoreTrouble::Kind::NoStore;
        trouble.reason = refusal_;
        return snapshot;
    }
    if (Status ours = check_folder(); !ours) {
        trouble.kind = StoreTrouble::Kind::Unreadable;
        trouble.path = detail::parent_folder(path_);
        trouble.reason = ours.message();
        return snapshot;
    }
    Loaded loaded = load_store(path_, own_groups_);
    snapshot.values = entries_of(loaded);
    if (loaded.state == LoadState::Unreadable) {
        trouble.kind = StoreTrouble::Kind::Unreadable;
        trouble.path = path_;
        trouble.reason = loaded.error;
        return snapshot;
    }
    if (loaded.state == LoadState::NotSettings) {
        trouble.kind = StoreTrouble::Kind::NotASettingsFile;
        trouble.path = follow_links(path_);
        trouble.reason = not_a_settings_file(trouble.path, loaded);
        return snapshot;
    }
    if (loaded.state != LoadState::Damaged && loaded.state != LoadState::TooLarge) return snapshot;
    // Until it is set aside, what could be read is what the program runs on.
    trouble.kind = StoreTrouble::Kind::Damaged;
    trouble.path = path_;
    trouble.reason = loaded.error;
    trouble.kept_values = !snapshot.values.empty();
    if (set_aside_damaged == SetAside::No) return snapshot;
    // The one wait for the lock of the whole read: a program held up behind it still starts.
    WriteLock lock(path_);
    if (!lock.held()) {
        trouble.reason += "; " + lock.error();
        return snapshot;
    }
    // Look again under the lock: a writer may have just replaced the bad file.
    loaded = load_store(path_, own_groups_);
    snapshot.values = entries_of(loaded);
    if (loaded.state != LoadState::Damaged && loaded.state != LoadState::TooLarge) {
        trouble = StoreTrouble{};
        return snapshot;
    }
    trouble.kept_values = !snapshot.values.empty();
    std::string aside;
    if (const Status moved = set_aside(path_, loaded, aside); !moved) {
        trouble.reason = loaded.error + "; " + moved.message();
        return snapshot;
    }
    trouble.kind = StoreTrouble::Kind::SetAside;
    trouble.path = aside;
    trouble.reason = loaded.error;
    return snapshot;
}

StoreTrouble SettingsStore::repair() const { return read_all().trouble; }

std::string SettingsSnapshot::read(std::string_view section, std::string_view key,
                                   std::string_view default_text) const {
    for (const SettingEntry& e : values)
        if (e.section == section && e.key == key) return e.text;
    return std::string(default_text);
}

bool SettingsSnapshot::contains(std::string_view section, std::string_view key) const {
    return std::any_of(values.begin(), values.end(),
                       [&](const SettingEntry& e) { return e.section == section && e.key == key; });
}

Status SettingsStore::check_folder() const {
    // Settings in a folder of another user's choosing are not this user's settings.
    const std::string folder = detail::parent_folder(path_);
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return Status::success();
    if (st.st_uid != geteuid()) return Status::failure("the settings folder " + folder + " belongs to another user");
    return Status::success();
}

std::string SettingsStore::read(std::string_view section, std::string_view key, std::string_view default_text) const {
    if (path_.empty() || !valid_section_name(section) || !valid_key_name(key)) return std::string(default_text);
    if (!check_folder()) return std::string(default_text);
    // A damaged file reads as what could be read; it is set aside at the start or by a write,
    // which wait for the lock, never by a read.
    const Loaded loaded = load_store(path_, own_groups_);
    if ((loaded.state != LoadState::Parsed && loaded.state != LoadState::Damaged) || !loaded.file)
        return std::string(default_text);
    const std::string s(section), k(key);
    GCharPtr value(g_key_file_get_string(loaded.file.get(), s.c_str(), k.c_str(), nullptr));
    if (!value) return std::string(default_text);
    return std::string(value.get());
}

bool SettingsStore::contains(std::string_view section, std::string_view key) const {
    if (path_.empty() || !valid_section_name(section) || !valid_key_name(key) || !check_folder()) return false;
    const Loaded loaded = load_store(path_, own_groups_);
    if ((loaded.state != LoadState::Parsed && loaded.state != LoadState::Damaged) || !loaded.file) return false;
    const std::string s(section), k(key);
    return g_key_file_has_key(loaded.file.get(), s.c_str(), k.c_str(), nullptr);
}

Status SettingsStore::write(std::string_view section, std::string_view key, std::string_view text) {
    return write({SettingEntry{std::string(section), std::string(key), std::string(text)}});
}

Status SettingsStore::write(const std::vector<SettingEntry>& changes) {
    if (path_.empty()) return Status::failure(refusal_.empty() ? "no settings file" : refusal_);
    for (const SettingEntry& c : changes) {
        if (!valid_section_name(c.section)) return Status::failure("invalid section name: " + c.section);
        if (!valid_key_name(c.key)) return Status::failure("invalid key name: " + c.key);
        if (!g_utf8_validate(c.text.data(), static_cast<gssize>(c.text.size()), nullptr)) {
            return Status::failure("the text to store is not valid UTF-8");
        }
    }
    const std::string folder = detail::parent_folder(path_);
    Status made = detail::make_folders(folder);
    if (!made) return made;
    if (Status ours = check_folder(); !ours) return ours;
    // The pay figures are nobody else's business, even in a folder that existed before us.
    struct stat st {};
    if (own_folder_ && stat(folder.c_str(), &st) == 0 && (st.st_mode & 077) != 0) chmod(folder.c_str(), 0700);
    // One wait for the lock and one replace for every change: a reader never sees part of them.
    WriteLock lock(path_);
    if (!lock.held()) return Status::failure(lock.error());
    const std::string file = follow_links(path_);
    remove_stale_temporaries(file);

    // Re-read under the lock so keys another process wrote meanwhile are kept.
    Loaded loaded = load_store(path_, own_groups_);
    if (loaded.state == LoadState::Unreadable) return Status::failure(loaded.error);
    if (loaded.state == LoadState::NotSettings) return Status::failure(not_a_settings_file(file, loaded));
    if (!loaded.file || loaded.state == LoadState::TooLarge) loaded.file.reset(g_key_file_new());

    for (const SettingEntry& c : changes) {
        g_key_file_set_string(loaded.file.get(), c.section.c_str(), c.key.c_str(), c.text.c_str());
        escape_trailing_blanks(loaded.file.get(), c.section.c_str(), c.key.c_str());
    }
    std::string data;
    if (Status encoded = encode(loaded.file.get(), data); !encoded) return encoded;
    // A file the next start would set aside loses every figure in it: refuse it now, while the
    // user can still be told.
    if (data.size() > static_cast<size_t>(kMaxFileSize)) {
        return Status::failure("the settings would be larger than " + std::to_string(kMaxFileSize / 1024) +
                               " KB; nothing was saved");
    }
    KeyFilePtr probe(g_key_file_new());
    if (const std::string why = damage(data, probe.get()); !why.empty())
        return Status::failure("the settings would not read back (" + why + "); nothing was saved");
    if (loaded.state == LoadState::Damaged || loaded.state == LoadState::TooLarge) {
        // Writing over a bad file that could not be kept aside would lose whatever the user had in it.
        const std::string aside = dated_corrupt_name(file);
        if (rename(file.c_str(), aside.c_str()) != 0) {
            return Status::failure("cannot move the unreadable settings file " + file +
                                   " aside: " + std::strerror(errno));
        }
        std::fprintf(stderr, "settings file could not be read whole (%s) and was moved to %s\n", loaded.error.c_str(),
                     aside.c_str());
    }
    // The file a link leads to keeps the mode its owner gave it.
    struct stat target {};
    const mode_t mode = is_link(path_) && stat(file.c_str(), &target) == 0 ? (target.st_mode & 07777) : 0600;
    return replace_file(file, data.data(), data.size(), mode);
}

std::vector<SettingEntry> SettingsStore::entries() const {
    if (path_.empty() || !check_folder()) return {};
    return entries_of(load_store(path_, own_groups_));
}

Status SettingsStore::check() const {
    if (path_.empty()) return Status::failure(refusal_.empty() ? "no settings file" : refusal_);
    const Loaded loaded = load_store(path_, own_groups_);
    if (loaded.state == LoadState::Damaged || loaded.state == LoadState::TooLarge)
        return Status::failure(path_ + " cannot be parsed: " + loaded.error);
    if (loaded.state == LoadState::NotSettings)
        return Status::failure(not_a_settings_file(follow_links(path_), loaded));
    if (loaded.state == LoadState::Unreadable) return Status::failure(loaded.error);
    return Status::success();
}

std::string user_config_folder() { return detail::xdg_folder("XDG_CONFIG_HOME", ".config"); }

std::string GetSetting(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view default_text) {
    return SettingsStore(std::string(application)).read(section, key, default_text);
}

Status SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view text) {
    return SettingsStore(std::string(application)).write(section, key, text);
}

}  // namespace kes::services
