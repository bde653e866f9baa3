#include "platform/gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "platform/gfx/utf8.h"

namespace kes::gfx {
namespace {

constexpr const char* kSongFamily = "AR PL UMing CN";
constexpr const char* kSansFamily = "DejaVu Sans";

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The faces the program names, mapped to the families installed for them;
// fontconfig's own matching picks a sans face or one without Chinese glyphs.
// Lines keep the height and baseline of the named face (its ascent and
// descent per em), so layouts measured against it come out the same.
struct Substitute {
    const char* name;  // lower case
    const char* family;
    double ascent;
    double descent;
};

const Substitute* find_substitute(std::string_view face) {
    static const Substitute kList[] = {
        {"宋体", kSongFamily, 220.0 / 256, 36.0 / 256},
        {"simsun", kSongFamily, 220.0 / 256, 36.0 / 256},
        {"新宋体", kSongFamily, 220.0 / 256, 36.0 / 256},
        {"nsimsun", kSongFamily, 220.0 / 256, 36.0 / 256},
        {"tahoma", kSansFamily, 2049.0 / 2048, 423.0 / 2048},
        {"ms sans serif", kSansFamily, 2049.0 / 2048, 423.0 / 2048},
        {"microsoft sans serif", kSansFamily, 1888.0 / 2048, 430.0 / 2048},
        {"arial", kSansFamily, 1854.0 / 2048, 434.0 / 2048},
    };
    const std::string key = lower_ascii(face);
    for (const Substitute& sub : kList)
        if (key == sub.name) return &sub;
    return nullptr;
}

struct FaceChoice {
    std::string path;
    int index = 0;
    std::string family;
};

// Everything the process keeps for text: the FreeType library, fontconfig and
// one rasterised font per distinct FontSpec.
class FontSystem {
public:
    // Never destroyed: fonts held by other long-lived objects may still use it at exit.
    static FontSystem& get() {
        static FontSystem* system = new FontSystem;
        return *system;
    }

    FT_Library library() const { return library_; }

    // Finds the file for a family through fontconfig; nullopt when fontconfig
    // offers only some other family.
    std::optional<FaceChoice> find(const std::string& family, bool bold, bool italic) {
        const auto key = std::make_tuple(family, bold, italic);
        if (auto it = choices_.find(key); it != choices_.end()) return it->second;
        std::optional<FaceChoice> result;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &res);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            int index = 0;
            bool same_family = false;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
                if (lower_ascii(reinterpret_cast<const char*>(fam)) == lower_ascii(family)) same_family = true;
            if (same_family && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                result = FaceChoice{reinterpret_cast<const char*>(file), index, family};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        choices_[key] = result;
        return result;
    }

    // Whatever face fontconfig offers for the style, Chinese first when `chinese`; nullopt only
    // when fontconfig knows no font at all.
    std::optional<FaceChoice> find_any(bool bold, bool italic, bool chinese) {
        const auto key = std::make_tuple(std::string(chinese ? "\x01any-zh" : "\x01any"), bold, italic);
        if (auto it = choices_.find(key); it != choices_.end()) return it->second;
        std::optional<FaceChoice> result;
        FcPattern* pattern = FcPatternCreate();
        if (chinese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config_, pattern, &res)) {
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                const bool named = FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch;
                result = FaceChoice{reinterpret_cast<const char*>(file), index,
                                    named ? reinterpret_cast<const char*>(fam) : "?"};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        choices_[key] = result;
        return result;
    }

    // Notes once that `family` (asked for as `face`) is missing and what stands in for it.
    void note_missing(const std::string& face, const std::string& family, const std::optional<FaceChoice>& used) {
        for (const MissingFont& m : missing_)
            if (m.family == family) return;
        missing_.push_back({face, family, used ? used->family : std::string()});
        std::fprintf(stderr, "kestrane: the font \"%s\" (for %s) is not installed; %s\n", family.c_str(), face.c_str(),
                     used ? ("\"" + used->family + "\" is used instead").c_str() : "no font is installed at all");
    }
    const std::vector<MissingFont>& missing() const { return missing_; }

    // The font for a request, its glyphs rasterised at `scale` times its size.
    std::shared_ptr<Font::Impl> font(const FontSpec& request, int scale = 1);

    // Opens a face of a font file at its own size. Every face of one file reads the same
    // mapping of it: the Song face's file is 20 MB, and faces mapping it apart would each keep
    // their own copy of what they have read in memory.
    FT_Error open_face(const std::string& path, int index, FT_Face* face) {
        auto it = files_.find(path);
        if (it == files_.end()) it = files_.emplace(path, map_file(path)).first;
        const auto& [data, size] = it->second;
        if (!data) return FT_New_Face(library_, path.c_str(), index, face);
        return FT_New_Memory_Face(library_, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), index, face);
    }

private:
    FontSystem() {
        FT_Init_FreeType(&library_);
        config_ = FcInitLoadConfigAndFonts();
    }
    // The whole file mapped read-only, or nullptr when it cannot be; kept for the process's life.
    static std::pair<const void*, std::size_t> map_file(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {nullptr, 0};
        struct stat st {};
        void* data = MAP_FAILED;
        if (fstat(fd, &st) == 0 && st.st_size > 0)
            data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (data == MAP_FAILED) return {nullptr, 0};
        return {data, static_cast<std::size_t>(st.st_size)};
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    std::map<std::string, std::pair<const void*, std::size_t>> files_;
    std::map<std::tuple<std::string, bool, bool>, std::optional<FaceChoice>> choices_;
    std::vector<MissingFont> missing_;
    std::map<std::tuple<std::string, double, int, int, bool, bool, bool, int>, std::shared_ptr<Font::Impl>> fonts_;
};

// One face file opened at one pixel size, with what must be faked for it.
struct SizedFace {
    FT_Face face = nullptr;
    std::string family;
    bool fake_bold = false;
    bool fake_italic = false;

    SizedFace() = default;
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;
    ~SizedFace() {
        if (face) FT_Done_Face(face);
    }

    bool open(const FaceChoice& choice, int px, bool bold, bool italic) {
        if (FontSystem::get().open_face(choice.path, choice.index, &face) != 0) {
            face = nullptr;
            return false;
        }
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        family = choice.family;
        // fontconfig answers with the nearest file, bold or not; the file says what it is.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const bool file_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
        fake_bold = bold && !file_bold;
        fake_italic = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
        return true;
    }
};

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

// Linear coverage blended in gamma space reads thin and pale at small sizes;
// a 1.45 gamma on it gives the weight the desktop's smoothed text has.
std::uint8_t darken(int coverage) {
    static const auto table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = std::uint8_t(std::lround(255.0 * std::pow(i / 255.0, 1 / 1.45)));
        return t;
    }();
    return table[std::size_t(std::clamp(coverage, 0, 255))];
}

}  // namespace

int points_to_pixels(double points) { return std::max(1, round_to_int(points * 96.0 / 72.0)); }

struct Font::Impl {
    FontSpec request;
    int px = 12;
    int scale = 1;                                // px is this many times the request's size
    std::map<int, std::shared_ptr<Impl>> larger;  // the same font for high-density surfaces
    SizedFace primary;
    SizedFace fallback;  // the Song face at the same size, unless primary is it
    const Substitute* substitute = nullptr;
    FontMetrics metrics;
    std::unordered_map<char32_t, Glyph> glyphs;

    const Glyph& glyph(char32_t ch) {
        if (auto it = glyphs.find(ch); it != glyphs.end()) return it->second;
        return glyphs.emplace(ch, render(ch)).first->second;
    }

    // Which face has the character: the primary one, else the Song face, else
    // the primary one's missing-glyph box.
    std::pair<SizedFace*, FT_UInt> locate(char32_t ch) {
        if (primary.face) {
            if (FT_UInt gi = FT_Get_Char_Index(primary.face, ch)) return {&primary, gi};
        }
        if (fallback.face) {
            if (FT_UInt gi = FT_Get_Char_Index(fallback.face, ch)) return {&fallback, gi};
        }
        return {primary.face ? &primary : (fallback.face ? &fallback : nullptr), 0};
    }

    Glyph render(char32_t ch) {
        Glyph g;
        // Control characters take no room and leave no ink.
        if (ch < 0x20 || ch == 0x7F) return g;
        auto [sf, gi] = locate(ch);
        if (!sf) return g;
        FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
        // A slant is made on the outline, so the face's bitmaps cannot be used for it.
        if (sf->fake_italic) flags |= FT_LOAD_NO_BITMAP;
        if (FT_Load_Glyph(sf->face, gi, flags) != 0) return g;
        FT_GlyphSlot slot = sf->face->glyph;
        if (sf->fake_italic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.advance = int((slot->advance.x + 32) >> 6);
        g.coverage.assign(std::size_t(g.width) * std::size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                std::uint8_t v = 0;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    v = darken(bm.num_grays == 256 ? row[x] : row[x] * 255 / std::max(1, int(bm.num_grays) - 1));
                g.coverage[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = v;
            }
        }
        // Bold made the way the desktop makes it for faces without a bold
        // file: the ink smeared one pixel to the right, one pixel wider (a
        // design pixel: `scale` of this size's).
        if (sf->fake_bold && g.width > 0) {
            const int more = scale;
            const int w = g.width + more;
            std::vector<std::uint8_t> wide(std::size_t(w) * std::size_t(g.height), 0);
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t src = std::size_t(y) * std::size_t(g.width);
                    std::uint8_t v = 0;
                    for (int from = std::max(0, x - more); from <= std::min(x, g.width - 1); ++from)
                        v = std::max(v, g.coverage[src + std::size_t(from)]);
                    wide[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v;
                }
            g.coverage = std::move(wide);
            g.width = w;
        }
        if (sf->fake_bold && g.advance > 0) g.advance += scale;
        return g;
    }

    void measure() {
        FontMetrics m;
        FT_Face f = primary.face ? primary.face : fallback.face;
        if (f && FT_IS_SCALABLE(f)) {
            // The OS/2 table's Windows ascent and descent make the desktop's
            // line height; hhea is the second choice.
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
            const double scale = double(px) / f->units_per_EM;
            double asc = f->ascender, desc = -f->descender;
            if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
                asc = os2->usWinAscent;
                desc = os2->usWinDescent;
            }
            m.ascent = round_to_int(asc * scale);
            m.height = m.ascent + round_to_int(desc * scale);
            // The named face's line height, with the baseline where the drawing face's glyphs need it.
            if (substitute) m.height = round_to_int((substitute->ascent + substitute->descent) * px);
            m.underline_offset = round_to_int((-f->underline_position - f->underline_thickness / 2.0) * scale);
            m.underline_thickness = std::max(1, round_to_int(f->underline_thickness * scale));
        } else if (f) {
            m.ascent = int((f->size->metrics.ascender + 63) >> 6);
            m.height = m.ascent + int((-f->size->metrics.descender + 63) >> 6);
        }
        if (m.height <= 0) m.height = px;
        m.ascent = std::clamp(m.ascent, 1, m.height);
        m.descent = m.height - m.ascent;
        // Keep the underline inside the line so a clip to the line box shows it.
        m.underline_thickness = std::clamp(m.underline_thickness, 1, std::max(1, m.descent));
        m.underline_offset = std::clamp(m.underline_offset, 0, std::max(0, m.descent - m.underline_thickness));
        int sum = 0;
        for (char32_t c = 'a'; c <= 'z'; ++c) sum += glyph(c).advance + glyph(c - 'a' + 'A').advance;
        m.average_char_width = (sum + 26) / 52;
        metrics = m;
    }
};

std::shared_ptr<Font::Impl> FontSystem::font(const FontSpec& request, int scale) {
    const auto key = std::make_tuple(request.face, request.points, request.weight, request.charset, request.italic,
                                     request.underline, request.strikeout, scale);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    auto impl = std::make_shared<Font::Impl>();
    impl->request = request;
    impl->scale = scale;
    impl->px = points_to_pixels(request.points) * scale;
    const bool bold = request.weight >= 600;
    impl->substitute = find_substitute(request.face);
    std::optional<FaceChoice> choice =
        find(impl->substitute ? impl->substitute->family : request.face, bold, request.italic);
    // A face this machine does not have: the Song face for Chinese text,
    // the sans face otherwise.
    const std::string wanted = impl->substitute ? impl->substitute->family : request.face;
    if (!choice) choice = find(request.charset == 134 ? kSongFamily : kSansFamily, bold, request.italic);
    // Not even those: any face at all, so the window never shows without text.
    if (!choice) {
        choice = find(kSansFamily, bold, request.italic);
        if (!choice) choice = find_any(bold, request.italic, request.charset == 134);
        note_missing(request.face, wanted, choice);
    }
    if (choice) impl->primary.open(*choice, impl->px, bold, request.italic);
    if (!choice || choice->family != kSongFamily) {
        std::optional<FaceChoice> song = find(kSongFamily, bold, request.italic);
        // Chinese characters from whatever face has them.
        if (!song) {
            song = find_any(bold, request.italic, true);
            note_missing("宋体", kSongFamily, song);
        }
        if (song && (!choice || song->path != choice->path || song->index != choice->index))
            impl->fallback.open(*song, impl->px, bold, request.italic);
    }
    impl->measure();
    fonts_.emplace(key, impl);
    return impl;
}

std::vector<MissingFont> missing_fonts() { return FontSystem::get().missing(); }

void preload_fonts(const std::vector<FontSpec>& fonts) {
    FontSystem& system = FontSystem::get();
    for (const FontSpec& f : fonts) system.font(f);  // kept by the system for the process's life
}

Font::Font() : Font(FontSpec{}) {}
Font::Font(const FontSpec& request) : impl_(FontSystem::get().font(request)) {}
Font::Font(std::string face, double points, int weight, int charset)
    : Font(FontSpec{std::move(face), points, weight, charset, false, false, false}) {}

const FontSpec& Font::request() const { return impl_->request; }
int Font::pixel_size() const { return impl_->px; }
const FontMetrics& Font::metrics() const { return impl_->metrics; }
std::string Font::family() const { return impl_->primary.face ? impl_->primary.family : impl_->fallback.family; }

std::string Font::family_for(char32_t ch) const {
    auto [sf, gi] = impl_->locate(ch);
    return sf ? sf->family : std::string();
}

bool Font::can_draw(std::string_view utf8) const {
    for (char32_t ch : decode_utf8(utf8))
        if (ch >= 0x20 && impl_->locate(ch).second == 0) return false;
    return true;
}

const Glyph& Font::glyph(char32_t ch) const { return impl_->glyph(ch); }

const Glyph& Font::glyph(char32_t ch, int scale) const {
    if (scale <= 1) return impl_->glyph(ch);
    std::shared_ptr<Impl>& larger = impl_->larger[scale];
    if (!larger) larger = FontSystem::get().font(impl_->request, scale);
    return larger->glyph(ch);
}

int Font::text_width(std::string_view utf8) const {
    int w = 0;
    for (char32_t ch : decode_utf8(utf8)) w += impl_->glyph(ch).advance;
    return w;
}

Size Font::text_extent(std::string_view utf8) const { return {text_width(utf8), metrics().height}; }

}  // namespace kes::gfx
