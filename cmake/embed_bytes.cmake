# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAMESPACE=ns -DFUNCTION=name -P embed_bytes.cmake
# Writes a source whose `std::span<const std::uint8_t> ns::name()` holds the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Twenty bytes a line keeps the source readable in a diff and an editor.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){20})" "\\1\n" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Made by the build from ${name}.
#include <cstdint>
#include <span>

namespace ${NAMESPACE} {

std::span<const std::uint8_t> ${FUNCTION}() {
    static constexpr std::uint8_t kBytes[] = {
${bytes}
    };
    return kBytes;
}

}  // namespace ${NAMESPACE}
")
