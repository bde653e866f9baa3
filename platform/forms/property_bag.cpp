/*
 * Keeps a control's stored settings as an ordered list of key/value entries, matched by name
 * without regard to ASCII case. Typed readers fall back to a default when a key is missing or its
 * value does not fit. Typed writers remove an entry whose value equals its default. The readers
 * share as_integer, which turns bools, integers, colours and doubles into one whole number.
 * format_value and parse_value convert a single value to and from text, each using the same
 * quoting, colour, font and picture forms. format_bag writes one "key = value" line per entry, in
 * the order the entries were first set.
 */
#include "platform/forms/property_bag.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kes::forms {
namespace {

// Only ASCII A–Z are folded, so bytes of UTF-8 names outside ASCII must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// A whole number held by a value, when it is one (doubles round half to even).
std::optional<std::int64_t> as_integer(const PropertyValue& v) {
    // False gives 0, and True gives -1 rather than 1.
    if (auto* b = std::get_if<bool>(&v)) return *b ? -1 : 0;  // True is -1, as stored forms have it
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // A colour counts as its numeric value.
    if (auto* c = std::get_if<OleColor>(&v)) return std::int64_t(*c);
    if (auto* d = std::get_if<double>(&v)) {
        // The 9e18 bound keeps the cast below inside the int64 range, which ends near 9.22e18. NaN
        // and the infinities give no number.
        if (!std::isfinite(*d) || std::fabs(*d) > 9.0e18) return std::nullopt;
        // For example, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
        return std::int64_t(std::nearbyint(*d));  // default rounding mode: half to even
    }
    return std::nullopt;
}

// Gives `def` when the value is missing, when it is not a whole number (a text, font or picture),
// or when it is outside T's range. For example, 40000 read as int16 gives `def` rather than a
// wrapped value.
template <class T>
T read_ranged(const PropertyValue* v, T def) {
    if (!v) return def;
    auto i = as_integer(*v);
    if (!i || *i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max()) return def;
    return T(*i);
}

}  // namespace

// Lengths are compared first, so names of different length never match even when one is a prefix
// of the other.
bool equal_names(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A linear scan that returns the first match. set keeps one entry per name, so the first match is
// also the only one.
const PropertyValue* PropertyBag::find(std::string_view key) const {
    for (const auto& e : entries_)
        if (equal_names(e.key, key)) return &e.value;
    return nullptr;
}

// An existing entry keeps its first key spelling and its place; only the value changes. New keys
// go to the end.
void PropertyBag::set(std::string_view key, PropertyValue value) {
    for (auto& e : entries_) {
        if (equal_names(e.key, key)) {
            e.value = std::move(value);
            return;
        }
    }
    entries_.push_back({std::string(key), std::move(value)});
}

// Removes at most one entry and reports whether one was found.
bool PropertyBag::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (equal_names(it->key, key)) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Texts count only when they are "True" or "False" in any case; other texts give `def`. Numbers
// are true when nonzero after rounding, so 0.4 reads as False and 0.6 as True.
bool PropertyBag::read_bool(std::string_view key, bool def) const {
    const PropertyValue* v = find(key);
    if (!v) return def;
    if (auto* s = std::get_if<std::string>(v)) {
        if (equal_names(*s, "True")) return true;
        if (equal_names(*s, "False")) return false;
        return def;
    }
    auto i = as_integer(*v);
    return i ? *i != 0 : def;
}

std::int16_t PropertyBag::read_int16(std::string_view key, std::int16_t def) const {
    return read_ranged<std::int16_t>(find(key), def);
}

// A colour is returned directly, even though read_ranged would reject values above the int32
// maximum. For example, &H80000005 reads as -2147483643 instead of the default.
std::int32_t PropertyBag::read_int32(std::string_view key, std::int32_t def) const {
    const PropertyValue* v = find(key);
    // Colours above 0x7FFFFFFF are kept in 32-bit fields as their two's complement.
    if (v) {
        if (auto* c = std::get_if<OleColor>(v)) return std::int32_t(*c);
    }
    return read_ranged<std::int32_t>(v, def);
}

// A double comes back unrounded. Bools come back as -1 or 0, and integers and colours are widened.
double PropertyBag::read_double(std::string_view key, double def) const {
    const PropertyValue* v = find(key);
    if (!v) return def;
    if (auto* d = std::get_if<double>(v)) return *d;
    auto i = as_integer(*v);
    return i ? double(*i) : def;
}

// Only a text value counts; a number is not turned into text, so it gives `def`.
std::string PropertyBag::read_string(std::string_view key, std::string_view def) const {
    const PropertyValue* v = find(key);
    if (v) {
        if (auto* s = std::get_if<std::string>(v)) return *s;
    }
    return std::string(def);
}

// Accepts whole numbers from the int32 minimum to the uint32 maximum. Negative ones wrap through
// uint32, so -2147483643 (what read_int32 gives for &H80000005) reads back as &H80000005.
OleColor PropertyBag::read_color(std::string_view key, OleColor def) const {
    const PropertyValue* v = find(key);
    if (!v) return def;
    if (auto* c = std::get_if<OleColor>(v)) return *c;
    auto i = as_integer(*v);
    if (!i || *i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::uint32_t>::max())
        return def;
    return OleColor(std::uint32_t(*i));
}

FontSpec PropertyBag::read_font(std::string_view key, const FontSpec& def) const {
    const PropertyValue* v = find(key);
    if (v) {
        if (auto* f = std::get_if<FontSpec>(v)) return *f;
    }
    return def;
}

PictureRef PropertyBag::read_picture(std::string_view key, const PictureRef& def) const {
    const PropertyValue* v = find(key);
    if (v) {
        if (auto* p = std::get_if<PictureRef>(v)) return *p;
    }
    return def;
}

namespace {
// Compares the typed value with its default, but stores `stored`, so the caller picks which
// variant alternative is kept. A value equal to its default is erased, so a later read returns
// that default.
template <class T>
void write_or_drop(PropertyBag& bag, std::string_view key, const T& value, const T& def, PropertyValue stored) {
    if (value == def)
        bag.erase(key);
    else
        bag.set(key, std::move(stored));
}
}  // namespace

void PropertyBag::write_bool(std::string_view key, bool value, bool def) {
    write_or_drop(*this, key, value, def, value);
}
void PropertyBag::write_int16(std::string_view key, std::int16_t value, std::int16_t def) {
    // Both integer widths are stored as the int64 alternative. The reader narrows it again with a
    // range check.
    write_or_drop(*this, key, value, def, std::int64_t(value));
}
void PropertyBag::write_int32(std::string_view key, std::int32_t value, std::int32_t def) {
    write_or_drop(*this, key, value, def, std::int64_t(value));
}
// The comparison is exact, so 0.1 + 0.2 is stored when the default is 0.3. NaN never equals the
// default, so it is always stored.
void PropertyBag::write_double(std::string_view key, double value, double def) {
    write_or_drop(*this, key, value, def, value);
}
void PropertyBag::write_string(std::string_view key, std::string_view value, std::string_view def) {
    write_or_drop(*this, key, value, def, std::string(value));
}
void PropertyBag::write_color(std::string_view key, OleColor value, OleColor def) {
    write_or_drop(*this, key, value, def, value);
}
void PropertyBag::write_font(std::string_view key, const FontSpec& value, const FontSpec& def) {
    write_or_drop(*this, key, value, def, value);
}
void PropertyBag::write_picture(std::string_view key, const PictureRef& value, const PictureRef& def) {
    write_or_drop(*this, key, value, def, value);
}

// ---- text form ----

namespace {

// Escapes quote, backslash, newline, carriage return and tab by name, and other bytes below 0x20
// as \xHH with uppercase digits. Bytes from 0x80 up pass through, so UTF-8 stays as it is.
// Reader::string reverses each escape.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Tries 1 to 17 significant digits. Seventeen is enough to read back any finite double, so the
// loop stops on a match for finite input. For example, 0.1 gives "0.1" at one digit, and 3 gives
// "3", which becomes "3.0".
std::string format_double(double d) {
    char buf[40];
    // Shortest text that reads back to the same double.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    std::string s = buf;
    // Without the ".0", Reader::number would treat "3" as whole and parse_value would return an
    // int64 instead of a double. "1e+20" already holds an "e" and is left as it is.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // keep it a double
    return s;
}

// A small cursor over one value's text.
struct Reader {
    std::string_view s;
    // Index of the next unread character in `s`.
    std::size_t i = 0;
    // The first failure message. fail never overwrites it, so an outer context message cannot hide
    // the inner cause.
    std::string err;

    // Only spaces and tabs count as blanks; a newline is an error in a value.
    void skip_blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    bool at_end() {
        skip_blanks();
        return i >= s.size();
    }
    bool eat(char c) {
        skip_blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Returns false so a caller can write `return fail(...)`, or chain it into a condition.
    bool fail(std::string m) {
        if (err.empty()) err = std::move(m);
        return false;
    }
    // Needs an opening quote and stops at the first unescaped quote. A \x escape takes exactly two
    // hex digits, so "\x1F" gives the byte 0x1F.
    bool string(std::string& out) {
        skip_blanks();
        if (i >= s.size() || s[i] != '"') return fail("expected a quoted text");
        ++i;
        out.clear();
        while (i < s.size() && s[i] != '"') {
            char c = s[i++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size()) return fail("unfinished escape in text");
            char e = s[i++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'x': {
                    if (i + 2 > s.size()) return fail("short \\x escape");
                    std::string hex(s.substr(i, 2));
                    char* end = nullptr;
                    long v = std::strtol(hex.c_str(), &end, 16);
                    if (end != hex.c_str() + 2) return fail("bad \\x escape");
                    out += char(v);
                    i += 2;
                    break;
                }
                default: return fail(std::string("unknown escape \\") + e);
            }
        }
        // The loop ended at the end of the text, not on a quote.
        if (i >= s.size()) return fail("text without closing quote");
        ++i;
        return true;
    }
    // Scans an optional sign, then digits, points, e or E, and a sign only right after an exponent
    // letter. The number is whole only when it has no point or exponent. strtod must use up the
    // whole scan. For whole numbers, strtoll also fills `whole_value`, so "12" gives 12, "1e3"
    // gives 1000.0 as a double, and "9223372036854775808" fails instead of becoming a double.
    bool number(double& out, bool& whole, std::int64_t* whole_value = nullptr) {
        skip_blanks();
        std::size_t start = i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        whole = true;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                                ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E')))) {
            if (s[i] == '.' || s[i] == 'e' || s[i] == 'E') whole = false;
            ++i;
        }
        std::string text(s.substr(start, i - start));
        // A lone sign scans as text, but it is no number.
        if (text.empty() || text == "-" || text == "+") return fail("expected a number");
        char* end = nullptr;
        errno = 0;
        out = std::strtod(text.c_str(), &end);
        // ERANGE also rejects underflow, so "1e-400" fails rather than reading as 0.
        if (end != text.c_str() + text.size() || errno == ERANGE) return fail("bad number '" + text + "'");
        if (whole && whole_value) {
            errno = 0;
            *whole_value = std::strtoll(text.c_str(), nullptr, 10);
            if (errno == ERANGE) return fail("number out of range '" + text + "'");
        }
        return true;
    }
    // Matches without regard to case, but only as a whole word. "Truex" and "fonts" do not match,
    // and a failed match leaves the cursor just past the skipped blanks.
    bool word(std::string_view w) {
        skip_blanks();
        if (s.size() - i >= w.size() && equal_names(s.substr(i, w.size()), w)) {
            std::size_t j = i + w.size();
            if (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) return false;
            i = j;
            return true;
        }
        return false;
    }
};

}  // namespace

// Writes exactly the forms parse_value reads: True/False, a decimal integer, a double, a quoted
// text, &H colours, font(...) and picture(...).
std::string format_value(const PropertyValue& value) {
    struct V {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return format_double(d); }
        std::string operator()(const std::string& s) const { return quote(s); }
        std::string operator()(OleColor c) const {
            char buf[16];
            // Always eight uppercase hex digits, for example &H80000005. parse_value also accepts
            // fewer digits.
            std::snprintf(buf, sizeof buf, "&H%08X", static_cast<unsigned>(c));
            return buf;
        }
        std::string operator()(const FontSpec& f) const {
            // The flags follow in the order italic, underline, strikeout, and only when set.
            // parse_value accepts them in any order.
            std::string out = "font(" + quote(f.face) + ", " + format_double(f.points) + ", " +
                              std::to_string(f.weight) + ", " + std::to_string(f.charset);
            if (f.italic) out += ", italic";
            if (f.underline) out += ", underline";
            if (f.strikeout) out += ", strikeout";
            return out + ")";
        }
        std::string operator()(const PictureRef& p) const { return "picture(" + quote(p.source) + ")"; }
    };
    return std::visit(V{}, value);
}

// The first non-blank character or keyword picks the kind of value, and the whole text must be
// used up. On failure the result is empty, and the first error found goes to `*error` when it is
// given.
std::optional<PropertyValue> parse_value(std::string_view text, std::string* error) {
    Reader r{text, 0, {}};
    std::optional<PropertyValue> out;
    // Shared exit: text left after a good value turns it into a failure, and a failure with no
    // message gets "not a value".
    auto done = [&]() -> std::optional<PropertyValue> {
        if (out && !r.at_end()) {
            r.fail("unexpected text after the value");
            out.reset();
        }
        if (!out && error) *error = r.err.empty() ? "not a value" : r.err;
        return out;
    };
    r.skip_blanks();
    if (r.i >= text.size()) {
        r.fail("missing value");
        return done();
    }
    char c = text[r.i];
    if (c == '"') {
        std::string s;
        if (r.string(s)) out = std::move(s);
    } else if (c == '&') {
        // Needs at least one character after "&H". A bare "&H" or "&X1" gets the &HBBGGRR message.
        if (r.i + 2 < text.size() && (text[r.i + 1] == 'H' || text[r.i + 1] == 'h')) {
            r.i += 2;
            std::size_t start = r.i;
            while (r.i < text.size() && std::isxdigit(static_cast<unsigned char>(text[r.i]))) ++r.i;
            std::string hex(text.substr(start, r.i - start));
            // At most eight digits keeps the value within 32 bits before strtoul.
            if (hex.empty() || hex.size() > 8)
                r.fail("a colour is &H and one to eight hexadecimal digits");
            else
                out = OleColor(std::strtoul(hex.c_str(), nullptr, 16));
        } else {
            r.fail("a colour is written &HBBGGRR");
        }
    } else if (r.word("True")) {
        out = true;
    } else if (r.word("False")) {
        out = false;
    } else if (r.word("font")) {
        FontSpec f;
        double size = 0, weight = 0, charset = 0;
        bool whole = false;
        // Weight and character set become ints: a number beyond them is no font.
        auto fits_int = [](double v) {
            return v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max());
        };
        // The && chain stops at the first failure, whose own message is kept. The `whole` flag is
        // filled in but not used for fonts.
        if (r.eat('(') && r.string(f.face) && r.eat(',') && r.number(size, whole) && r.eat(',') &&
            r.number(weight, whole) && r.eat(',') && r.number(charset, whole) && fits_int(weight) &&
            fits_int(charset)) {
            f.points = size;
            f.weight = int(weight);
            f.charset = int(charset);
            bool ok = true;
            // Each flag needs its own comma. Repeated flags are accepted, and any other word ends
            // the loop with a failure.
            while (ok && r.eat(',')) {
                if (r.word("italic"))
                    f.italic = true;
                else if (r.word("underline"))
                    f.underline = true;
                else if (r.word("strikeout"))
                    f.strikeout = true;
                else
                    ok = r.fail("unknown font flag");
            }
            // A missing ")" or an unknown flag lands here. The generic message only shows when no
            // earlier fail set one.
            if (ok && r.eat(')'))
                out = std::move(f);
            else
                r.fail("a font is font(\"face\", size, weight, charset[, italic][, underline][, strikeout])");
        } else {
            r.fail("a font is font(\"face\", size, weight, charset[, italic][, underline][, strikeout])");
        }
    } else if (r.word("picture")) {
        PictureRef p;
        if (r.eat('(') && r.string(p.source) && r.eat(')'))
            out = std::move(p);
        else
            r.fail("a picture is picture(\"path\")");
    } else {
        double d = 0;
        bool whole = false;
        std::int64_t w = 0;
        // "5" becomes the int64 alternative and "5.0" a double, which is why format_double appends
        // ".0".
        if (r.number(d, whole, &w)) {
            if (whole)
                out = w;
            else
                out = d;
        }
    }
    return done();
}

// A negative indent counts as none. Keys are written as stored, without quoting.
std::string format_bag(const PropertyBag& bag, int indent) {
    std::string out;
    std::string pad(std::size_t(indent < 0 ? 0 : indent), ' ');
    for (const auto& e : bag.entries()) out += pad + e.key + " = " + format_value(e.value) + "\n";
    return out;
}

}  // namespace kes::forms
