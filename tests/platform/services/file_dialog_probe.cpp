// Shows the file chooser and prints what it gave back between brackets, for the real-window test.
// usage: file_dialog_probe FOLDER FILTER
#include <iostream>
#include <string>

#include "platform/services/file_open_dialog.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::cout << "[" << kes::services::show_file_open_dialog(argv[1], argv[2]) << "]" << std::endl;
    return 0;
}
