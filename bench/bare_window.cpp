// The reference for start-up time: the least a program can do to show a window of the main
// window's size with SDL and a software framebuffer. It notes its first frame in
// KESTRANE_FRAME_LOG the way the program does, then waits to be closed.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    const int width = 666, height = 482;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xD4, 0xD0, 0xC8));
    SDL_UpdateWindowSurface(window);
    if (const char* path = std::getenv("KESTRANE_FRAME_LOG"); path && *path) {
        if (std::FILE* log = std::fopen(path, "a")) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            std::fprintf(log, "present %lld 0 0 %d %d\n", static_cast<long long>(ns), width, height);
            std::fclose(log);
        }
    }
    SDL_Event e;
    while (SDL_WaitEvent(&e))
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
