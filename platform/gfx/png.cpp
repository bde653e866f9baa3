/*
 * Converts between the drawing layer's Surface and PNG data with libpng. write_png unpacks each
 * 32-bit pixel (alpha in the top byte, then red, green, blue) into RGBA bytes and writes them to a
 * file. read_png loads a whole file into memory and decode_png takes bytes already in memory; both
 * go through decode_named, which reads any PNG as 8-bit RGBA and packs it back into a Surface.
 * libpng errors longjmp back to a setjmp in each function, carrying their message in a local
 * string, and every failure returns false or nullopt with a description in the optional error
 * string.
 */
#include "platform/gfx/png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace kes::gfx {
namespace {

// Lets every early return close the file through the unique_ptr.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Callers that do not want the message pass a null pointer.
void set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// libpng reports through longjmp; the message is kept for the caller.
void on_png_error(png_structp png, png_const_charp message) {
    // The error pointer is the local `message` string passed at creation; the jump goes to that
    // function's setjmp.
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message;
    png_longjmp(png, 1);
}
// Warnings are dropped; only errors stop reading or writing.
void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

bool write_png(const Surface& surface, const std::string& path, std::string* error) {
    // Checked before the file is opened, so nothing is created for an empty picture.
    if (surface.is_empty()) {
        set_error(error, "cannot write an empty picture to " + path);
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        set_error(error, "cannot open " + path + " for writing");
        return false;
    }
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        set_error(error, "out of memory writing " + path);
        return false;
    }
    // Rows are converted before setjmp so no object with a destructor is skipped by longjmp.
    const int w = surface.width(), h = surface.height();
    // Example: the pixel 0x80FF4020 becomes the bytes FF 40 20 80 (red, green, blue, alpha); each
    // cast keeps only the low byte of the shift.
    std::vector<png_byte> pixels(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = surface.scanline(y);
        png_byte* out = &pixels[std::size_t(y) * std::size_t(w) * 4];
        for (int x = 0; x < w; ++x) {
            out[4 * x + 0] = png_byte(row[x] >> 16);
            out[4 * x + 1] = png_byte(row[x] >> 8);
            out[4 * x + 2] = png_byte(row[x]);
            out[4 * x + 3] = png_byte(row[x] >> 24);
        }
    }
    // png_write_image takes one pointer per row; these point into `pixels`, which must outlive the
    // write.
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) rows[std::size_t(y)] = &pixels[std::size_t(y) * std::size_t(w) * 4];

    // Non-zero only when on_png_error jumps back here; the structures are freed and the captured
    // message is reported.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        set_error(error, "cannot write " + path + ": " + message);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Data still buffered by stdio reaches the file only here, so write errors on it show up at
    // the flush.
    if (std::fflush(file.get()) != 0) {
        set_error(error, "cannot write " + path);
        return false;
    }
    return true;
}

namespace {

// A cursor over bytes in memory; decode_named starts it at 8 because the signature is checked
// beforehand.
struct Reading {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// libpng's reads from memory; running past the end is an error like any other of the file's.
void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    // Comparing with the bytes left, rather than adding to `at`, cannot overflow; png_error jumps
    // away, so the copy is never reached.
    if (length > r->bytes.size() - r->at) png_error(png, "the picture ends early");
    std::memcpy(out, r->bytes.data() + r->at, length);
    r->at += length;
}

// `name` says in a failure what was read: a file's path, or "the picture".
std::optional<Surface> decode_named(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error) {
    // png_set_sig_bytes later tells libpng that these 8 bytes are already consumed.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        set_error(error, name + " is not a PNG file");
        return std::nullopt;
    }
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        set_error(error, "out of memory reading " + name);
        return std::nullopt;
    }
    // Everything that must survive a longjmp lives outside the protected block.
    Reading reading{bytes, 8};
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0, h = 0;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        set_error(error, "cannot read " + name + ": " + message);
        return std::nullopt;
    }
    png_set_read_fn(png, &reading, read_bytes);
    png_set_sig_bytes(png, 8);
    // Larger images fail through the error handler, so the buffer is at most 16384 × 16384 × 4
    // bytes, 1 GiB.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    // Whatever the file holds, read it as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Every pixel is now 4 bytes whatever the file held.
    pixels.resize(std::size_t(w) * std::size_t(h) * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &pixels[std::size_t(y) * std::size_t(w) * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // The inverse of write_png's unpacking: alpha returns to the top byte.
    Surface out(static_cast<int>(w), static_cast<int>(h));
    for (png_uint_32 y = 0; y < h; ++y) {
        std::uint32_t* row = out.scanline(int(y));
        const png_byte* in = rows[y];
        for (png_uint_32 x = 0; x < w; ++x)
            row[x] = (std::uint32_t(in[4 * x + 3]) << 24) | (std::uint32_t(in[4 * x]) << 16) |
                     (std::uint32_t(in[4 * x + 1]) << 8) | std::uint32_t(in[4 * x + 2]);
    }
    return out;
}

}  // namespace

std::optional<Surface> read_png(const std::string& path, std::string* error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        set_error(error, "cannot open " + path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[16384];
    // Reads until fread returns 0; ferror then tells a failed read from the end of the file.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file.get())) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    if (std::ferror(file.get())) {
        set_error(error, "cannot read " + path);
        return std::nullopt;
    }
    return decode_named(bytes, path, error);
}

std::optional<Surface> decode_png(std::span<const std::uint8_t> bytes, std::string* error) {
    return decode_named(bytes, "the picture", error);
}

}  // namespace kes::gfx
