/*
 * Holds the headless switch, read once from KESTRANE_HEADLESS (only the exact value "1" turns it
 * on) and changeable later, and the single recorder that beeps, message boxes, events and the
 * chooser's waiting answer are stored in under its mutex.
 */
#include "platform/services/headless.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/services/recorder.h"

namespace kes::services {
namespace {

bool headless_from_environment() {
    const char* value = std::getenv("KESTRANE_HEADLESS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::atomic<bool>& headless_flag() {
    static std::atomic<bool> flag{headless_from_environment()};
    return flag;
}

}  // namespace

namespace detail {
Recorder& recorder() {
    static Recorder instance;
    return instance;
}
}  // namespace detail

void set_headless(bool on) { headless_flag() = on; }

bool is_headless() { return headless_flag(); }

void answer_file_chooser(std::string path) {
    detail::Recorder& r = detail::recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.chooser_answer = std::move(path);
}

// Any chooser answer left by answer_file_chooser stays waiting; only the recorded output is reset.
void clear_recorded() {
    detail::Recorder& r = detail::recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.message_boxes.clear();
    r.events.clear();
    r.beeps = 0;
}

}  // namespace kes::services
