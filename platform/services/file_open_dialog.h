// The desktop's own file chooser for opening or saving one file: the freedesktop file-chooser portal when
// one answers on the session bus, else zenity when it is installed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kes::services {

// One filter of the chooser: its name and its patterns ("*.bmp").
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// "Pictures|*.bmp;*.jpg|All Files (*.*)|*.*" as filters; an empty text is "All Files (*.*)"
// with "*.*". "*.*" also takes files without a dot, as users of that pattern mean.
std::vector<FileFilter> parse_file_filter(const std::string& filter);

// Shows the chooser titled "Open File" in `initial_folder` and waits for the user. Returns the
// chosen path trimmed of blanks, or the empty text when the user cancels or no chooser is
// available (then a line on standard error says so).
std::string show_file_open_dialog(const std::string& initial_folder, const std::string& filter);

// The zenity command line the chooser runs (for tests).
std::vector<std::string> zenity_arguments(const std::string& initial_folder, const std::vector<FileFilter>& filters);

struct ChosenFile {
    bool shown = false;  // false: no chooser could be shown, and `why` says so
    std::string path;    // empty when the user cancelled
    std::string why;     // what went wrong, for the caller to tell the user; empty when nothing did
};

// Shows the chooser titled `title` for saving a file, in `initial_folder` with `suggested_name`
// filled in, asking before an existing file is replaced; waits for the user.
ChosenFile show_file_save_dialog(const std::string& title, const std::string& initial_folder,
                                 const std::string& suggested_name, const std::string& filter);

// The zenity command line of the save chooser (for tests).
std::vector<std::string> zenity_save_arguments(const std::string& title, const std::string& initial_folder,
                                               const std::string& suggested_name,
                                               const std::vector<FileFilter>& filters);

}  // namespace kes::services
