// kestrane-settings: reads and writes the per-user settings store from a shell.

#include <cstdio>
#include <string>
#include <vector>

#include "calc/fields.h"
#include "platform/services/settings_store.h"

namespace {

using kes::services::SettingsSnapshot;
using kes::services::SettingsStore;
using kes::services::StoreTrouble;

// The file did not read whole: what was printed is what could be read, as the window reads it.
constexpr int kDamaged = 3;

constexpr const char* kUsage =
    "usage: kestrane-settings [--app NAME] path | list | get SECTION KEY [DEFAULT] | set SECTION KEY TEXT\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "kestrane-settings: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// One entry a line: a line break or tab inside a value is shown as an escape.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out;
}

void PrintText(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

std::string CheckNames(const std::string& section, const std::string& key) {
    if (!SettingsStore::valid_section_name(section)) return "invalid section name: " + section;
    if (!SettingsStore::valid_key_name(key)) return "invalid key name: " + key;
    return {};
}

// Says on stderr what is wrong with the file, as the window does at its start. The status to end
// with: 0 when nothing is, kDamaged for a file read in part, 1 for one not read at all.
int TellTrouble(const StoreTrouble& trouble) {
    using Kind = StoreTrouble::Kind;
    switch (trouble.kind) {
        case Kind::None: return 0;
        case Kind::Damaged:
        case Kind::SetAside:
            std::fprintf(stderr,
                         "kestrane-settings: settings: %s did not read whole (%s); %s, and kestrane sets it aside "
                         "at its next start\n",
                         trouble.path.c_str(), trouble.reason.c_str(),
                         trouble.kept_values ? "what could be read is shown" : "nothing in it could be read");
            return kDamaged;
        case Kind::NotASettingsFile:
        case Kind::Unreadable:
        case Kind::NoStore: std::fprintf(stderr, "kestrane-settings: %s\n", trouble.reason.c_str()); return 1;
    }
    return 1;
}

int Run(std::vector<std::string> args);

}  // namespace

int main(int argc, char** argv) {
    const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    // A value that never reached its reader (a full disk, a closed pipe) must not look like success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("kestrane-settings: cannot write the output\n", stderr);
        return status == 0 ? 1 : status;
    }
    return status;
}

namespace {

int Run(std::vector<std::string> args) {
    std::string application = kes::calc::kSettingsApplication;
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        const std::string option = args.front();
        args.erase(args.begin());
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == "--app" && !args.empty()) {
            application = args.front();
            args.erase(args.begin());
        } else if (option.rfind("--app=", 0) == 0) {
            application = option.substr(6);
        } else {
            return Usage(option == "--app" ? "--app needs a NAME" : "unknown option " + option);
        }
    }
    if (args.empty()) return Usage("");

    // The program's own groups tell its file from another one linked in its place.
    const SettingsStore probe(application, application == kes::calc::kSettingsApplication ? kes::calc::settings_groups()
                                                                                          : std::vector<std::string>{});
    if (probe.path().empty()) {
        if (SettingsStore::valid_application_name(application)) {
            // A sound name, but nowhere private to keep its settings (no home folder).
            std::fprintf(stderr, "kestrane-settings: %s\n", probe.check().message().c_str());
            return 1;
        }
        return Usage("invalid application name: " + application);
    }
    SettingsStore store = probe;
    const std::string command = args.front();
    const size_t operands = args.size() - 1;

    if (command == "path" && operands == 0) {
        PrintText(store.path());
        return 0;
    }
    if (command == "list" && operands == 0) {
        // The file is only read: the window, not a look at it, sets a damaged one aside.
        const SettingsSnapshot saved = store.read_all(SettingsStore::SetAside::No);
        // An empty list would look like an empty store; say why nothing can be listed.
        if (saved.trouble.kind != StoreTrouble::Kind::None && saved.trouble.kind != StoreTrouble::Kind::Damaged)
            return TellTrouble(saved.trouble);
        for (const auto& entry : saved.values) {
            PrintText(entry.section + "/" + entry.key + "=" + Escaped(entry.text));
        }
        return TellTrouble(saved.trouble);
    }
    if (command == "get" && (operands == 2 || operands == 3)) {
        const std::string problem = CheckNames(args[1], args[2]);
        if (!problem.empty()) return Usage(problem);
        const SettingsSnapshot saved = store.read_all(SettingsStore::SetAside::No);
        if (saved.trouble.kind != StoreTrouble::Kind::None && saved.trouble.kind != StoreTrouble::Kind::Damaged)
            return TellTrouble(saved.trouble);
        const int trouble = TellTrouble(saved.trouble);
        if (saved.contains(args[1], args[2])) {
            PrintText(saved.read(args[1], args[2], ""));
            return trouble;
        }
        if (operands == 3) {
            PrintText(args[3]);
            return trouble;
        }
        return 1;
    }
    if (command == "set" && operands == 3) {
        const std::string problem = CheckNames(args[1], args[2]);
        if (!problem.empty()) return Usage(problem);
        const kes::services::Status status = store.write(args[1], args[2], args[3]);
        if (!status) {
            std::fprintf(stderr, "kestrane-settings: %s\n", status.message().c_str());
            return 1;
        }
        return 0;
    }
    if (command == "path" || command == "list" || command == "get" || command == "set") {
        return Usage("wrong number of arguments for " + command);
    }
    return Usage("unknown command " + command);
}

}  // namespace
