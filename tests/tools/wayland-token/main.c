/* wayland-token WIDTH HEIGHT: a Wayland window of that size in one colour. At the first press of
 * a pointer button on it, it asks the compositor for an activation token bound to that press and
 * prints the token on a line of its own; then it stays until ended. The token is what a launcher
 * hands a program it starts for that press. */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

/* Bound in on_global during the first roundtrip and read by the event handlers, which are all
   registered with a NULL data pointer. */
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct wl_seat* seat;
static struct xdg_wm_base* wm_base;
static struct xdg_activation_v1* activation;
static struct wl_surface* surface;
/* Created in main before the first commit; on_surface_configure attaches it at each configure. */
static struct wl_buffer* buffer;
/* Set at the first press, before the token is requested, so later presses ask for nothing more
   even while the first token is still on its way. */
static int asked;

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
    (void)data;
    (void)version;
    /* Every global is bound at version 1, so the pointer taken from the seat sends only the five
       events pointer_listener handles. The !seat test keeps only the first seat announced. */
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

/* Removal of a global is ignored; the tool keeps using what it bound. */
static void on_global_removed(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {.global = on_global, .global_remove = on_global_removed};

static void on_ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    /* The compositor pings to see whether the client still responds; a ping left unanswered can
       mark the window unresponsive. */
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {.ping = on_ping};

static void on_surface_configure(void* data, struct xdg_surface* xdg_surface, uint32_t serial) {
    (void)data;
    /* The configure must be acknowledged before the buffer is attached and committed. Damage out
       to INT32_MAX covers the surface whatever its size. */
    xdg_surface_ack_configure(xdg_surface, serial);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(surface);
}

static const struct xdg_surface_listener surface_listener = {.configure = on_surface_configure};

/* Sizes the compositor suggests are ignored; the buffer keeps the size given on the command line. */
static void on_toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t width, int32_t height,
                                  struct wl_array* states) {
    (void)data;
    (void)toplevel;
    (void)width;
    (void)height;
    (void)states;
}

/* A close request from the compositor is ignored. */
static void on_toplevel_close(void* data, struct xdg_toplevel* toplevel) {
    (void)data;
    (void)toplevel;
}

static const struct xdg_toplevel_listener toplevel_listener = {.configure = on_toplevel_configure,
                                                               .close = on_toplevel_close};

static void on_token(void* data, struct xdg_activation_token_v1* token, const char* text) {
    (void)data;
    /* The flush sends the token at once even when stdout is a fully buffered pipe, so a reader
       waiting for the line gets it. */
    printf("%s\n", text);
    fflush(stdout);
    /* The token object has nothing more to give once its text has come. */
    xdg_activation_token_v1_destroy(token);
}

static const struct xdg_activation_token_v1_listener token_listener = {.done = on_token};

/* This and the other empty pointer handlers are needed because each event the pointer sends calls
   its slot in the listener. */
static void on_enter(void* data, struct wl_pointer* pointer, uint32_t serial, struct wl_surface* on, wl_fixed_t x,
                     wl_fixed_t y) {
    (void)data;
    (void)pointer;
    (void)serial;
    (void)on;
    (void)x;
    (void)y;
}

static void on_leave(void* data, struct wl_pointer* pointer, uint32_t serial, struct wl_surface* on) {
    (void)data;
    (void)pointer;
    (void)serial;
    (void)on;
}

static void on_motion(void* data, struct wl_pointer* pointer, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    (void)data;
    (void)pointer;
    (void)time;
    (void)x;
    (void)y;
}

static void on_button(void* data, struct wl_pointer* pointer, uint32_t serial, uint32_t time, uint32_t button,
                      uint32_t state) {
    (void)data;
    (void)pointer;
    (void)time;
    (void)button;
    /* Releases are ignored, and so is every press after the first. */
    if (state != WL_POINTER_BUTTON_STATE_PRESSED || asked) return;
    asked = 1;
    /* The press's serial and the surface it came to: what the compositor weighs the token by. */
    struct xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(token, &token_listener, NULL);
    /* The serial ties the request to this press on this seat. The commit below sends the request,
       and the done event later brings the token to on_token. */
    xdg_activation_token_v1_set_serial(token, serial, seat);
    xdg_activation_token_v1_set_surface(token, surface);
    xdg_activation_token_v1_commit(token);
}

static void on_axis(void* data, struct wl_pointer* pointer, uint32_t time, uint32_t axis, wl_fixed_t value) {
    (void)data;
    (void)pointer;
    (void)time;
    (void)axis;
    (void)value;
}

static const struct wl_pointer_listener pointer_listener = {
    .enter = on_enter, .leave = on_leave, .motion = on_motion, .button = on_button, .axis = on_axis};

static void on_capabilities(void* data, struct wl_seat* on, uint32_t capabilities) {
    (void)data;
    /* Static, so that a repeated capabilities event does not ask for a second pointer. */
    static struct wl_pointer* pointer;
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
        pointer = wl_seat_get_pointer(on);
        wl_pointer_add_listener(pointer, &pointer_listener, NULL);
    }
}

static const struct wl_seat_listener seat_listener = {.capabilities = on_capabilities};

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: wayland-token WIDTH HEIGHT\n");
        return 2;
    }
    /* atoi gives 0 for text that is not a number. The check after the roundtrip refuses 0 along
       with negative sizes. */
    const int width = atoi(argv[1]), height = atoi(argv[2]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland-token: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* One roundtrip lets the compositor announce all its globals, so on_global has bound every
       interface it found before the check below. */
    wl_display_roundtrip(display);
    if (!compositor || !shm || !seat || !wm_base || !activation || width <= 0 || height <= 0) {
        fprintf(stderr, "wayland-token: the compositor lacks a needed interface (xdg-activation?)\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    /* The seat's capabilities event, and with it the pointer, arrives during the dispatch loop
       below. */
    wl_seat_add_listener(seat, &seat_listener, NULL);

    /* XRGB8888 takes four bytes per pixel, so a row is width*4 bytes and the pool holds height
       rows. */
    const int stride = width * 4, size = stride * height;
    /* The pixels live in an anonymous memory file that the compositor maps through the pool. */
    const int fd = memfd_create("wayland-token", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return 1;
    uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return 1;
    /* Every pixel gets the same value; in XRGB8888 the top byte is not used. */
    for (int i = 0; i < width * height; ++i) pixels[i] = 0xff2060c0u;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    /* buffer must exist before the first commit, because on_surface_configure attaches it. */
    buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);

    surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg_surface = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg_surface, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_title(toplevel, "wayland-token");
    /* The first commit carries no buffer. xdg-shell answers it with the first configure, and that
       configure puts the buffer on screen. */
    wl_surface_commit(surface);
    /* Events are handled until the connection fails, and the program then ends with status 0. */
    while (wl_display_dispatch(display) != -1) {}
    return 0;
}
