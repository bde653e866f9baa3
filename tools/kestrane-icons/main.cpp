// kestrane-icons: writes the program's icon, drawn by the same code as the window icon, as the
// PNG files of the desktop's icon theme: DIR/NxN/apps/NAME.png for every size it is drawn at.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/gfx/png.h"
#include "widgets/frame/program_icon.h"

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '-') {
        std::fputs(
            "usage: kestrane-icons DIR NAME\n"
            "Writes DIR/NxN/apps/NAME.png for every size the program's icon is drawn at.\n",
            argc == 2 && std::string(argv[1]) == "--help" ? stdout : stderr);
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::filesystem::path top = argv[1];
    const std::string name = argv[2];
    for (const int size : kes::frame::kThemeIconSizes) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = top / square / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "kestrane-icons: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
        const std::string path = (folder / (name + ".png")).string();
        std::string error;
        if (!kes::gfx::write_png(*kes::frame::ProgramIcon(size), path, &error)) {
            std::fprintf(stderr, "kestrane-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
