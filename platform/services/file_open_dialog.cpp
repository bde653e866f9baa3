/*
 * Asks the desktop for one file to open or save and returns its path. Choose tries, in order, a
 * headless answer left in the recorder, the freedesktop file-chooser portal over the session bus
 * through GIO loaded at run time, and finally zenity run as a child process; a missing display or
 * a chooser left open for 30 minutes ends the wait. parse_file_filter turns the "name|patterns|…"
 * filter text into FileFilter entries that both the portal request and the zenity command line are
 * built from.
 */
#include "platform/services/file_open_dialog.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <type_traits>

#include "platform/services/headless.h"
#include "platform/services/process.h"
#include "platform/services/recorder.h"

namespace kes::services {

namespace {

constexpr const char* kOpenTitle = "Open File";
// A person choosing a file may take a while; a chooser left open longer than this has been
// forgotten, and the program must not wait for it for ever.
constexpr int kChooserTimeoutMs = 30 * 60 * 1000;

// Strips spaces, tabs, CR and LF from both ends; text made only of these becomes empty.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Every separator splits, so "a|b|" gives "a", "b" and "", and the empty text gives one empty
// part.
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

// An empty DISPLAY or WAYLAND_DISPLAY counts as unset.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// ---- the file-chooser portal ------------------------------------------------------------

// The bus calls the portal needs. GIO is loaded only when a file is first chosen: linked in,
// it and the libraries it brings would be loaded at every start for a rarely used command.
struct Gio {
    decltype(&g_bus_get_sync) bus_get_sync;
    decltype(&g_dbus_connection_get_unique_name) get_unique_name;
    decltype(&g_dbus_connection_signal_subscribe) signal_subscribe;
    decltype(&g_dbus_connection_call_sync) call_sync;
    decltype(&g_dbus_connection_signal_unsubscribe) signal_unsubscribe;
};

// nullptr when GIO cannot be loaded: then there is no portal to ask.
const Gio* LoadGio() {
    // Loaded once per process and cached, failure included; the library handle is never closed, so
    // the looked-up calls stay valid for the run.
    static const Gio* const gio = []() -> const Gio* {
        void* lib = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Gio calls;
        const auto find = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        // All five calls must resolve; one missing symbol makes the whole portal path unavailable.
        const bool all = find(calls.bus_get_sync, "g_bus_get_sync") &&
                         find(calls.get_unique_name, "g_dbus_connection_get_unique_name") &&
                         find(calls.signal_subscribe, "g_dbus_connection_signal_subscribe") &&
                         find(calls.call_sync, "g_dbus_connection_call_sync") &&
                         find(calls.signal_unsubscribe, "g_dbus_connection_signal_unsubscribe");
        return all ? &calls : nullptr;
    }();
    return gio;
}

constexpr int kPortalCallTimeoutMs = 5000;  // a bus that does not answer the call is no portal

// Shared with the signal and timeout callbacks; `answered` tells a real Response from the timeout
// ending the loop.
struct PortalWait {
    GMainLoop* loop = nullptr;
    bool answered = false;
    guint32 response = 2;
    std::string path;
};

void OnPortalResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                      gpointer data) {
    auto* wait = static_cast<PortalWait*>(data);
    GVariant* results = nullptr;
    // A response of 0 means the user chose a file; only then are the results read.
    g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
    if (wait->response == 0 && results) {
        const gchar** uris = nullptr;
        // Only the first URI is used; one that cannot be turned into a local file name leaves
        // `path` empty, which the caller treats like a cancel.
        if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
            if (gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
                wait->path = file;
                g_free(file);
            }
        }
        g_free(uris);
    }
    if (results) g_variant_unref(results);
    wait->answered = true;
    // Ends the wait in ChooseThroughPortal.
    g_main_loop_quit(wait->loop);
}

gboolean OnPortalTimeout(gpointer data) {
    g_main_loop_quit(static_cast<PortalWait*>(data)->loop);
    return G_SOURCE_REMOVE;
}

// Each pattern goes in with type 0, a glob pattern in the portal's filter format, so "Pictures"
// with *.bmp and *.jpg becomes ("Pictures", [(0, "*.bmp"), (0, "*.jpg")]).
GVariant* PortalFilters(const std::vector<FileFilter>& filters) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa(us))"));
    for (const FileFilter& f : filters) {
        GVariantBuilder patterns;
        g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
        for (const std::string& p : f.patterns) g_variant_builder_add(&patterns, "(us)", 0u, p.c_str());
        g_variant_builder_add(&list, "(s@a(us))", f.name.c_str(), g_variant_builder_end(&patterns));
    }
    return g_variant_builder_end(&list);
}

// What the portal's chooser is asked: OpenFile, or SaveFile with a name filled in.
struct PortalAsk {
    const char* method;
    std::string title;
    std::string folder;
    std::string name;  // SaveFile's suggested name
};

// The chosen path through the portal ("" when the user cancelled); nullopt when no portal
// answers, so another chooser can be tried.
std::optional<std::string> ChooseThroughPortal(const PortalAsk& ask, const std::vector<FileFilter>& filters) {
    // Without a session bus of its own the program must not start one as a side effect.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return std::nullopt;
    // Without GIO or a session bus, nullopt sends Choose on to zenity.
    const Gio* gio = LoadGio();
    if (!gio) return std::nullopt;
    GError* error = nullptr;
    GDBusConnection* bus = gio->bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // The request's object path is known before the call, so its answer cannot be missed.
    std::string sender = gio->get_unique_name(bus) + 1;
    // A unique name such as ":1.42" loses its colon and has dots replaced, giving "1_42", the form
    // the portal puts in the request's object path.
    for (char& c : sender)
        if (c == '.') c = '_';
    const std::string token = "kestrane" + std::to_string(g_random_int());
    const std::string request = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;

    PortalWait wait;
    // A private context made the thread default before subscribing keeps the Response callback and
    // the timeout on this loop alone, separate from any other main loop in the program.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    wait.loop = g_main_loop_new(context, FALSE);
    // The subscription is made before the call so a Response sent as soon as the portal replies
    // still reaches OnPortalResponse.
    const guint subscription = gio->signal_subscribe(
        bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response", request.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnPortalResponse, &wait, nullptr);

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    if (!filters.empty()) g_variant_builder_add(&options, "{sv}", "filters", PortalFilters(filters));
    if (!ask.folder.empty())
        g_variant_builder_add(&options, "{sv}", "current_folder", g_variant_new_bytestring(ask.folder.c_str()));
    if (!ask.name.empty())
        g_variant_builder_add(&options, "{sv}", "current_name", g_variant_new_string(ask.name.c_str()));
    // The first argument is the parent window, left empty; the reply is only the request object's
    // path, and the choice itself arrives later as the Response signal.
    GVariant* reply = gio->call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser",
        ask.method, g_variant_new("(ss@a{sv})", "", ask.title.c_str(), g_variant_builder_end(&options)),
        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kPortalCallTimeoutMs, nullptr, &error);
    std::optional<std::string> chosen;
    if (reply) {
        g_variant_unref(reply);
        // Waits up to kChooserTimeoutMs (30 minutes); the timeout source is destroyed afterwards
        // so it cannot fire on a later use of `wait`.
        GSource* timeout = g_timeout_source_new(kChooserTimeoutMs);
        g_source_set_callback(timeout, OnPortalTimeout, &wait, nullptr);
        g_source_attach(timeout, context);
        g_main_loop_run(wait.loop);
        g_source_destroy(timeout);
        g_source_unref(timeout);
        if (!wait.answered) std::cerr << "kestrane: the file chooser was left open too long; no file chosen\n";
        // A cancel, a timeout or an unreadable URI all give the empty path, which still counts as
        // an answer so zenity is not tried.
        chosen = wait.answered && wait.response == 0 ? Trim(wait.path) : std::string();
    } else {
        g_clear_error(&error);
    }
    // Teardown runs in reverse order of setup on both paths, popping the context only after the
    // loop is released.
    gio->signal_unsubscribe(bus, subscription);
    g_main_loop_unref(wait.loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(bus);
    return chosen;
}

}  // namespace

std::vector<FileFilter> parse_file_filter(const std::string& filter) {
    // An empty filter becomes "All Files (*.*)|*.*".
    const std::string text = filter.empty() ? "All Files (*.*)|*.*" : filter;
    const std::vector<std::string> parts = Split(text, '|');
    std::vector<FileFilter> out;
    // Parts are read in name/patterns pairs, so "Pictures|*.bmp;*.jpg|All Files (*.*)|*.*" gives
    // Pictures with *.bmp and *.jpg, then All Files with "*"; a pair with an empty name or no
    // patterns is dropped.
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

namespace {

// Each filter becomes one argument such as "--file-filter=Pictures | *.bmp *.jpg"; saving adds
// --save with --confirm-overwrite so zenity asks before replacing a file.
std::vector<std::string> ZenityArguments(const std::string& title, const std::string& filename,
                                         const std::vector<FileFilter>& filters, bool save) {
    std::vector<std::string> argv = {"zenity", "--file-selection"};
    if (save) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
    }
    argv.push_back("--title=" + title);
    if (!filename.empty()) argv.push_back("--filename=" + filename);
    for (const FileFilter& f : filters) {
        std::string arg = "--file-filter=" + f.name + " |";
        for (const std::string& p : f.patterns) arg += " " + p;
        argv.push_back(arg);
    }
    return argv;
}

// "/home/u" becomes "/home/u/", so the trailing slash marks it as the folder to open rather than a
// file name inside /home; empty stays empty.
std::string FolderWithSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

// The chosen path from the portal, else zenity; `shown` false when neither could be shown.
ChosenFile Choose(const PortalAsk& ask, const std::vector<FileFilter>& filters, const std::string& zenity_filename,
                  bool save) {
    // In headless mode the waiting answer is used up by this one chooser; without one the chooser
    // counts as not shown.
    if (is_headless()) {
        detail::Recorder& r = detail::recorder();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.chooser_answer) return {false, {}, "no file chooser on this display"};
        return {true, *std::exchange(r.chooser_answer, std::nullopt), {}};
    }
    if (!HasDisplay()) return {false, {}, "no file chooser on this display"};
    if (std::optional<std::string> chosen = ChooseThroughPortal(ask, filters)) return {true, *chosen, {}};
    const ProcessOutput out =
        run_process(ZenityArguments(ask.title, zenity_filename, filters, save), {}, {}, kChooserTimeoutMs);
    // A spawn failure, exit status 127, or any status other than 0 (chosen) and 1 (cancelled) with
    // no output all count as no zenity to show.
    if (!out.started || out.exit_status == 127 || (out.exit_status != 0 && out.exit_status != 1 && out.out.empty()))
        return {false, {}, "no file chooser is available (install zenity)"};
    if (out.timed_out) return {true, {}, "the file chooser was left open too long"};
    // Exit status 1 is zenity's cancel: shown, with no path and no message.
    if (out.exit_status != 0) return {true, {}, {}};
    return {true, Trim(out.out), {}};
}

}  // namespace

std::vector<std::string> zenity_arguments(const std::string& initial_folder, const std::vector<FileFilter>& filters) {
    // The open chooser always carries the title "Open File" and never a file name after the
    // folder.
    return ZenityArguments(kOpenTitle, FolderWithSlash(initial_folder), filters, false);
}

std::vector<std::string> zenity_save_arguments(const std::string& title, const std::string& initial_folder,
                                               const std::string& suggested_name,
                                               const std::vector<FileFilter>& filters) {
    // With an empty folder the suggested name alone is passed.
    return ZenityArguments(title, FolderWithSlash(initial_folder) + suggested_name, filters, true);
}

std::string show_file_open_dialog(const std::string& initial_folder, const std::string& filter) {
    const ChosenFile chosen = Choose({"OpenFile", kOpenTitle, initial_folder, {}}, parse_file_filter(filter),
                                     FolderWithSlash(initial_folder), false);
    // Only the open chooser reports here; the save chooser hands `why` back to its caller.
    if (!chosen.why.empty()) std::cerr << "kestrane: " << chosen.why << "; no file chosen\n";
    return chosen.path;
}

ChosenFile show_file_save_dialog(const std::string& title, const std::string& initial_folder,
                                 const std::string& suggested_name, const std::string& filter) {
    return Choose({"SaveFile", title, initial_folder, suggested_name}, parse_file_filter(filter),
                  FolderWithSlash(initial_folder) + suggested_name, true);
}

}  // namespace kes::services
