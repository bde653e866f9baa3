/*
 * Gathers process-wide services: an application title shared between threads under a mutex, the
 * executable's folder, the version, environment lookups with two computed names, and the error
 * log's place. It also provides line appending to files, a check on the runtime folder variable,
 * and exit. The error log path follows the title, so a title set later changes where later records
 * go.
 */
#include "platform/services/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/services/file_util.h"

namespace kes::services {
namespace {

// A function-local static is built on first use, whatever the order of static initialisation.
std::mutex& title_mutex() {
    static std::mutex m;
    return m;
}

std::string& title_storage() {
    static std::string title = "Kestrane";
    return title;
}

// Folds only ASCII letters; other bytes must match exactly.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string login_name() {
    // The account the process runs as, not a variable anyone can set to anything.
    struct passwd* pw = getpwuid(geteuid());
    if (pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    const char* user = std::getenv("USER");
    // With no account entry, USER is used, or an empty string if it is unset.
    return user != nullptr ? user : "";
}

std::string host_name() {
    char buffer[HOST_NAME_MAX + 1] = {};
    // The zeroed buffer plus the one byte held back keep a terminating NUL even when the name is
    // cut short.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return "";
    return buffer;
}

}  // namespace

std::string app_title() {
    std::lock_guard<std::mutex> lock(title_mutex());
    return title_storage();
}

void set_app_title(std::string_view title) {
    std::lock_guard<std::mutex> lock(title_mutex());
    title_storage() = std::string(title);
}

std::string app_folder() {
    char buffer[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink does not add a NUL, so n gives the length; a failure yields the current folder.
    if (n <= 0) return ".";
    return detail::parent_folder(std::string(buffer, static_cast<size_t>(n)));
}

AppVersion app_version() { return AppVersion{5, 0, 914}; }

std::string environment_value(std::string_view name) {
    // These two names are answered from the account and the host, in any ASCII case. An unset
    // variable and an empty one both return "".
    if (equals_ignoring_case(name, "username")) return login_name();
    if (equals_ignoring_case(name, "computername")) return host_name();
    const std::string variable(name);
    const char* value = std::getenv(variable.c_str());
    return value != nullptr ? value : "";
}

std::string user_state_folder() { return detail::xdg_folder("XDG_STATE_HOME", ".local/state"); }

std::string error_log_path() {
    // An installed program's folder is the system's, never ours to write in, even as root.
    const char* chosen = std::getenv("KESTRANE_ERROR_LOG");
    // An empty value counts as unset.
    if (chosen != nullptr && *chosen != '\0') return chosen;
    std::string title = app_title();
    if (title.empty()) title = "Kestrane";
    const std::string state = user_state_folder();
    // No home folder: no log, rather than one in a folder others share.
    if (state.empty()) return {};
    // Example: state folder "/home/a/.local/state" and title "Viewer" give
    // "/home/a/.local/state/Viewer/ErrorLog.txt".
    return state + "/" + title + "/ErrorLog.txt";
}

Status append_line(const std::string& path, std::string_view line, std::string_view line_end) {
    Status folder = detail::make_folders(detail::parent_folder(path));
    if (!folder) return folder;
    const int fd = detail::open_private(path, O_WRONLY | O_APPEND);
    if (fd < 0) return Status::failure(detail::errno_message("cannot open", path));
    // One write keeps a record whole when two processes append at once.
    std::string record(line);
    record += line_end;
    size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
        // Interrupted writes are retried, and partial writes continue from where they stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The status is built before close so close cannot overwrite errno.
            Status failed = Status::failure(detail::errno_message("cannot write", path));
            close(fd);
            return failed;
        }
        done += static_cast<size_t>(n);
    }
    // A failing close is reported too, since write errors can first show there.
    if (close(fd) != 0) return Status::failure(detail::errno_message("cannot write", path));
    return Status::success();
}

void drop_relative_runtime_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is removed, so later readers see the variable as unset.
    if (runtime != nullptr && runtime[0] != '/') unsetenv("XDG_RUNTIME_DIR");
}

void end_process(int exit_status) {
    std::fflush(nullptr);
    std::exit(exit_status);
}

}  // namespace kes::services
