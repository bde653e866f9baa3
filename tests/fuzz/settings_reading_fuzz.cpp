// The settings file reader on any file: no crash, no sanitizer report; a damaged file is moved
// aside whole at the first read and what still reads takes its place; the values listed are the
// values that reads give, and a write keeps every other value as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Whether the folder holds the damaged file, moved aside byte for byte.
bool set_aside_whole(const std::uint8_t* data, std::size_t size) {
    const std::string original(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        if (entry.path().filename().string().rfind("settings.ini.corrupt-", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept == original) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kes::services::SettingEntry;
    using kes::services::SettingsStore;
    std::filesystem::remove_all(folder.path);
    std::filesystem::create_directories(folder.path);
    const std::string path = folder.path + "/settings.ini";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SettingsStore store = SettingsStore::at_path(path);

    if (!store.check()) {
        // A damaged file goes aside whole at the start, and what still reads takes its place.
        (void)store.repair();
        if (!store.check() || !set_aside_whole(data, size)) std::abort();
    }
    const std::vector<SettingEntry> before = store.entries();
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
