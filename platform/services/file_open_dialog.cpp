#include "platform/services/file_open_dialog.h"

#include <cstdlib>
#include <iostream>

#include "platform/services/headless.h"
#include "platform/services/process.h"

namespace kes::services {

namespace {

constexpr const char* kTitle = "Open File";
// A person choosing a file may take a while; a chooser left open longer than this has been
// forgotten, and the program must not wait for it for ever.
constexpr int kChooserTimeoutMs = 30 * 60 * 1000;

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

std::vector<FileFilter> parse_file_filter(const std::string& filter) {
    const std::string text = filter.empty() ? "All Files (*.*)|*.*" : filter;
    const std::vector<std::string> parts = Split(text, '|');
    std::vector<FileFilter> out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FileFilter f;
        f.name = Trim(parts[i]);
        for (const std::string& p : Split(parts[i + 1], ';')) {
            const std::string pattern = Trim(p);
            if (pattern.empty()) continue;
            f.patterns.push_back(pattern == "*.*" ? "*" : pattern);
        }
        if (!f.name.empty() && !f.patterns.empty()) out.push_back(std::move(f));
    }
    // A name without patterns at the end names its own pattern.
    if (parts.size() % 2 == 1 && !Trim(parts.back()).empty() && out.empty())
        out.push_back({Trim(parts.back()), {Trim(parts.back())}});
    return out;
}

std::vector<std::string> zenity_arguments(const std::string& initial_folder, const std::vector<FileFilter>& filters) {
    std::vector<std::string> argv = {"zenity", "--file-selection", std::string("--title=") + kTitle};
    if (!initial_folder.empty()) {
        std::string folder = initial_folder;
        if (folder.back() != '/') folder.push_back('/');
        argv.push_back("--filename=" + folder);
    }
    for (const FileFilter& f : filters) {
        std::string arg = "--file-filter=" + f.name + " |";
        for (const std::string& p : f.patterns) arg += " " + p;
        argv.push_back(arg);
    }
    return argv;
}

std::string show_file_open_dialog(const std::string& initial_folder, const std::string& filter) {
    if (is_headless() || !HasDisplay()) {
        std::cerr << "kestrane: no file chooser on this display; no file chosen\n";
        return {};
    }
    const std::vector<FileFilter> filters = parse_file_filter(filter);
    const ProcessOutput out = run_process(zenity_arguments(initial_folder, filters), {}, {}, kChooserTimeoutMs);
    if (!out.started || out.exit_status == 127 || (out.exit_status != 0 && out.exit_status != 1 && out.out.empty())) {
        std::cerr << "kestrane: no file chooser is available (install zenity); no file chosen\n";
        return {};
    }
    if (out.timed_out) {
        std::cerr << "kestrane: the file chooser was left open too long; no file chosen\n";
        return {};
    }
    if (out.exit_status != 0) return {};
    return Trim(out.out);
}

}  // namespace kes::services
