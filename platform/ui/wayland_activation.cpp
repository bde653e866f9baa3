/*
 * Asks a Wayland compositor to activate an SDL window with a given xdg-activation token, binding
 * the activation global on a private event queue for this one call and tearing every object down
 * before returning.
 */
#include "platform/ui/wayland_activation.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"

namespace kes::ui {

namespace {

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* activation = static_cast<xdg_activation_v1**>(data);
    // Binds only the first matching global, at version 1.
    if (!*activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Removal is ignored: the binding lives only for one call.
void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

}  // namespace

bool WaylandActivate(SDL_Window* window, const std::string& token) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL_VERSION must fill info.version before SDL_GetWindowWMInfo is called; windows not on
    // Wayland and empty tokens stop here.
    if (!window || token.empty() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return false;
    wl_display* display = info.info.wl.display;
    // Our objects answer on a queue of our own, so that SDL's dispatch never meets them.
    wl_event_queue* queue = wl_display_create_queue(display);
    // The wrapper makes the registry, and the objects bound from it, belong to the private queue.
    auto* on_queue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(on_queue), queue);
    wl_registry* registry = wl_display_get_registry(on_queue);
    xdg_activation_v1* activation = nullptr;
    wl_registry_add_listener(registry, &kRegistryListener, &activation);
    // This roundtrip delivers the globals to OnGlobal, which sets activation if the compositor
    // offers it.
    wl_display_roundtrip_queue(display, queue);
    if (activation) {
        xdg_activation_v1_activate(activation, token.c_str(), info.info.wl.surface);
        xdg_activation_v1_destroy(activation);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(on_queue);
    // Sends the buffered activate request now, before the queue is destroyed.
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    return activation != nullptr;
}

}  // namespace kes::ui
