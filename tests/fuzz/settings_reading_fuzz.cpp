// The settings file reader on any file: no crash, no sanitizer report; a file that parses lists
// the values that reads give, and a write keeps every other value as it was; a file that does not
// parse reads as the defaults and is moved aside, so the next write starts a good file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/settings_store.h"

namespace {

// A folder of this process's own, in memory where the machine has one (the store syncs its
// writes), gone when the process ends.
struct Folder {
    Folder() {
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        path = base + "/kestrane-fuzz-settings-XXXXXX";
        if (!mkdtemp(path.data())) std::abort();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const Folder folder;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kes::services::SettingEntry;
    using kes::services::SettingsStore;
    std::filesystem::remove_all(folder.path);
    std::filesystem::create_directories(folder.path);
    const std::string path = folder.path + "/settings.ini";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SettingsStore store = SettingsStore::at_path(path);

    const bool parses = bool(store.check());
    const std::vector<SettingEntry> before = store.entries();
    if (!parses) {
        if (!before.empty()) std::abort();
        if (store.read("GongZi", "ShouRu", "5600") != "5600") std::abort();
        // The bad file has gone aside: the store now reads as empty and is good to write.
        if (!store.check() || store.contains("GongZi", "ShouRu")) std::abort();
    }
    // A name the store does not take (a hand-written "Key[zh]") is listed but never read.
    for (const SettingEntry& e : before)
        if (SettingsStore::valid_section_name(e.section) && SettingsStore::valid_key_name(e.key) &&
            (!store.contains(e.section, e.key) || store.read(e.section, e.key, "\x01") != e.text))
            std::abort();

    if (!store.write("GongZi", "ShouRu", " 12.5\t")) std::abort();
    if (!store.check() || store.read("GongZi", "ShouRu", "") != " 12.5\t") std::abort();
    const std::vector<SettingEntry> after = store.entries();
    for (const SettingEntry& e : before) {
        if (e.section == "GongZi" && e.key == "ShouRu") continue;
        bool kept = false;
        for (const SettingEntry& a : after)
            kept = kept || (a.section == e.section && a.key == e.key && a.text == e.text);
        if (!kept) std::abort();
    }
    return 0;
}
