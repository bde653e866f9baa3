#include "tools/kestrane-help-picture/help_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/gfx/text_layout.h"

namespace kes::app {
namespace {

constexpr gfx::Rect kPicture{0, 0, kHelpPictureWidth, kHelpPictureHeight};

constexpr unsigned kTextFlags = gfx::kTextWordBreak | gfx::kTextNoPrefix | gfx::kTextNoClip;
constexpr int kPadX = 5, kPadY = 4;  // between a box's border and its text
constexpr int kEdgeGap = 2;          // between a box and the picture's edge
constexpr int kBoxGap = 6;           // between two boxes
constexpr int kAnchorGap = 10;       // between a box and its control: room for the arrow
constexpr int kOtherAnchorGap = 2;   // a box leaves the other controls showing too
constexpr int kCoarseStep = 3;       // the first placement pass tries every third pixel
// What a place costs: the detail a box hides (a full-contrast edge pixel is about 4), the length
// of its leader, a leader crossing another; hiding another control or running into a box is
// allowed only when nothing else fits.
constexpr double kDetailCost = 1.0 / 64;
constexpr double kLengthCost = 2.0;
constexpr double kCrossing = 200;
constexpr double kCrowded = 1e6;
constexpr std::array kWrapWidths{96, 120, 144, 168, 192, 228, 264, 312};

const gfx::Color kBoxFill = gfx::Color::from_rgb(248, 248, 248);
const gfx::Color kBoxBorder = gfx::Color::from_rgb(72, 72, 72);
const gfx::Color kInk = gfx::Color::from_rgb(0, 0, 0);
const gfx::Color kLeader = gfx::Color::from_rgb(40, 40, 40);

const gfx::Font& CalloutFont() {
    static const gfx::Font font("宋体", 9);
    return font;
}

int GreyOf(gfx::Color c) { return (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000; }

gfx::Color Grey(int v) { return gfx::Color::from_rgb(v, v, v); }

// The scaled crop on the picture: as large as fits whole, centred, so nothing is stretched.
gfx::Rect ImageRect(gfx::Rect crop) {
    if (crop.is_empty()) return {};
    const double s = std::min(double(kPicture.width) / crop.width, double(kPicture.height) / crop.height);
    const int w = std::clamp(int(std::lround(crop.width * s)), 1, kPicture.width);
    const int h = std::clamp(int(std::lround(crop.height * s)), 1, kPicture.height);
    return {(kPicture.width - w) / 2, (kPicture.height - h) / 2, w, h};
}

// The commonest grey of the crop: the page's own background, which the band continues.
int BackgroundGrey(const gfx::Surface& window, gfx::Rect crop) {
    std::array<int, 256> count{};
    const gfx::Rect inside = crop.intersected(window.rect());
    if (inside.is_empty()) return 255;
    for (int y = inside.top(); y < inside.bottom(); ++y)
        for (int x = inside.left(); x < inside.right(); ++x) ++count[GreyOf(window.pixel(x, y))];
    return int(std::max_element(count.begin(), count.end()) - count.begin());
}

// How much of each source cell of n falls into each of m target cells: an area-average resampling.
struct Span {
    int first = 0;
    std::vector<double> weights;  // for source cells first, first + 1, ...; they sum to 1
};

std::vector<Span> Spans(int n, int m) {
    std::vector<Span> out(m);
    const double step = double(n) / m;
    for (int i = 0; i < m; ++i) {
        const double a = i * step, b = (i + 1) * step;
        Span& s = out[i];
        s.first = int(std::floor(a));
        for (int j = s.first; j < n && j < b; ++j) {
            const double part = std::min(b, j + 1.0) - std::max(a, double(j));
            if (part > 0) s.weights.push_back(part / step);
        }
    }
    return out;
}

// Sums of the picture's detail (how much neighbouring pixels differ) over any rectangle.
class DetailMap {
public:
    explicit DetailMap(const gfx::Surface& picture)
        : width_(picture.width()),
          height_(picture.height()),
          sums_(std::size_t(picture.width() + 1) * (picture.height() + 1)) {
        for (int y = 0; y < picture.height(); ++y) {
            std::int64_t row = 0;
            for (int x = 0; x < picture.width(); ++x) {
                const int g = picture.pixel(x, y).r;
                int d = 0;
                if (x + 1 < picture.width()) d += std::abs(picture.pixel(x + 1, y).r - g);
                if (y + 1 < picture.height()) d += std::abs(picture.pixel(x, y + 1).r - g);
                row += d;
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }

    std::int64_t sum(gfx::Rect r) const {
        r = r.intersected({0, 0, width_, height_});
        if (r.is_empty()) return 0;
        return at(r.right(), r.bottom()) - at(r.left(), r.bottom()) - at(r.right(), r.top()) + at(r.left(), r.top());
    }

    // The detail under a line, a pixel a step.
    double along(gfx::Point a, gfx::Point b) const {
        const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        std::int64_t total = 0;
        for (int k = 0; k <= n; ++k) {
            const int x = n ? a.x + (b.x - a.x) * k / n : a.x, y = n ? a.y + (b.y - a.y) * k / n : a.y;
            total += sum({x, y, 1, 1});
        }
        return double(total);
    }

private:
    std::int64_t& at(int x, int y) { return sums_[std::size_t(y) * (width_ + 1) + x]; }
    std::int64_t at(int x, int y) const { return sums_[std::size_t(y) * (width_ + 1) + x]; }

    int width_;
    int height_;
    std::vector<std::int64_t> sums_;
};

// Where the segment a-b first enters r, as a fraction of its length (Liang-Barsky clipping); past 1
// when it never does.
double Entry(gfx::Point a, gfx::Point b, gfx::Rect r) {
    constexpr double kNever = 2;
    if (r.is_empty()) return kNever;
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - double(r.left()), r.right() - 1.0 - a.x, a.y - double(r.top()), r.bottom() - 1.0 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return kNever;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 <= t1 ? t0 : kNever;
}

bool Crosses(gfx::Point a, gfx::Point b, gfx::Rect r) { return Entry(a, b, r) <= 1; }

bool SegmentsCross(gfx::Point a, gfx::Point b, gfx::Point c, gfx::Point d) {
    auto side = [](gfx::Point p, gfx::Point q, gfx::Point r) {
        const long v = long(q.x - p.x) * (r.y - p.y) - long(q.y - p.y) * (r.x - p.x);
        return (v > 0) - (v < 0);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// The leader between a box and its control: it aims at the inner part of the control nearest the
// box, leaves the box at the point nearest that aim, and stops just short of the control.
std::pair<gfx::Point, gfx::Point> Leader(gfx::Rect box, gfx::Rect target) {
    const gfx::Rect inner = target.inflated(-(target.width / 4), -(target.height / 4));
    const gfx::Point centre{box.x + box.width / 2, box.y + box.height / 2};
    const gfx::Point aim{std::clamp(centre.x, inner.left(), inner.right() - 1),
                         std::clamp(centre.y, inner.top(), inner.bottom() - 1)};
    const gfx::Point from{std::clamp(aim.x, box.left(), box.right() - 1),
                          std::clamp(aim.y, box.top(), box.bottom() - 1)};
    const double t = Entry(from, aim, target.inflated(2, 2));
    return {from, {int(std::lround(from.x + (aim.x - from.x) * t)), int(std::lround(from.y + (aim.y - from.y) * t))}};
}

std::size_t LineCount(const gfx::Font& font, std::string_view text, int wrap) {
    return gfx::layout_text(font, text, {0, 0, wrap, 10000}, kTextFlags).lines.size();
}

// The text wrapped at `wrap`, then narrowed as far as it keeps its line count, so the last line
// is not a lone word.
gfx::Rect Balanced(const gfx::Font& font, std::string_view text, int wrap) {
    const std::size_t lines = LineCount(font, text, wrap);
    int lo = 1, hi = wrap;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (LineCount(font, text, mid) <= lines)
            hi = mid;
        else
            lo = mid + 1;
    }
    return gfx::layout_text(font, text, {0, 0, hi, 10000}, kTextFlags).bounds;
}

struct Wording {
    std::string_view text;
    gfx::Rect HelpAnchors::*anchor;  // nullptr: a note that points at nothing
};

constexpr std::array<Wording, 5> kWordings{{
    {kHelpCallouts[0], &HelpAnchors::check_ji},
    {kHelpCallouts[1], &HelpAnchors::wage_field},
    {kHelpCallouts[2], &HelpAnchors::check_old},
    {kHelpCallouts[3], &HelpAnchors::compute},
    {kHelpCallouts[4], nullptr},
}};

// A control on the picture, kept to the scaled image so an arrow never points into the band.
std::optional<gfx::Rect> TargetOf(gfx::Rect crop, gfx::Rect control) {
    const gfx::Rect image = ImageRect(crop);
    if (image.is_empty() || control.is_empty()) return std::nullopt;
    const gfx::Rect mapped = help_map(crop, control);
    const gfx::Rect inside = mapped.intersected(image);
    if (!inside.is_empty()) return inside;
    // Off the crop: the nearest pixel of the image's edge.
    const int x = std::clamp(mapped.x + mapped.width / 2, image.left(), image.right() - 1);
    const int y = std::clamp(mapped.y + mapped.height / 2, image.top(), image.bottom() - 1);
    return gfx::Rect{x, y, 1, 1};
}

void DrawCallout(gfx::Canvas& canvas, const HelpCallout& c) {
    canvas.set_pen(kBoxBorder);
    canvas.set_brush(kBoxFill);
    canvas.rectangle(c.box);
    canvas.set_text_color(kInk);
    canvas.draw_text(c.text, c.box.inflated(-(kPadX + 1), -(kPadY + 1)), kTextFlags);
}

// A line with a solid arrowhead at `to`.
void DrawLeader(gfx::Canvas& canvas, gfx::Point from, gfx::Point to) {
    canvas.line(from, to, kLeader);
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    if (len < 1) return;
    const double ux = dx / len, uy = dy / len;
    const double length = std::min(6.0, len), half = 3.0;
    for (double t = -half; t <= half; t += 0.5) {
        const gfx::Point base{int(std::lround(to.x - ux * length - uy * t)),
                              int(std::lround(to.y - uy * length + ux * t))};
        canvas.line(base, to, kLeader);
    }
    canvas.set_pixel(to, kLeader);
}

// Finds the cheapest place for one callout among those already placed. What a place costs on its
// own is known before anything is placed, so each callout's places are ranked once and a search
// stops at the first whose own cost already exceeds the best found.
class Placer {
public:
    struct Place {
        HelpCallout callout;
        double cost = 0;
    };

    Placer(const gfx::Surface& backdrop, const HelpAnchors& anchors) : detail_(backdrop) {
        const gfx::Font& font = CalloutFont();
        for (std::size_t i = 0; i < kWordings.size(); ++i)
            if (kWordings[i].anchor) targets_[i] = TargetOf(anchors.crop, anchors.*kWordings[i].anchor);
        for (std::size_t i = 0; i < kWordings.size(); ++i) {
            std::vector<gfx::Size> sizes;
            for (int wrap : kWrapWidths) {
                const gfx::Rect text = Balanced(font, kWordings[i].text, wrap);
                const gfx::Size size{text.width + 2 * (kPadX + 1), text.height + 2 * (kPadY + 1)};
                if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
            }
            widest_[i] = sizes.back();
            for (const gfx::Size size : sizes)
                for (int y = kArea.top(); y + size.height <= kArea.bottom(); y += kCoarseStep)
                    for (int x = kArea.left(); x + size.width <= kArea.right(); x += kCoarseStep) {
                        const gfx::Rect box{x, y, size.width, size.height};
                        if (const std::optional<double> cost = own_cost(i, box)) ranked_[i].push_back({*cost, box});
                    }
            std::sort(ranked_[i].begin(), ranked_[i].end(),
                      [](const Ranked& a, const Ranked& b) { return a.cost < b.cost; });
        }
    }

    // The best place for callout i costing less than `budget`; none if there is no such place.
    std::optional<Place> best_place(std::size_t i, const std::vector<HelpCallout>& placed, double budget) const {
        std::optional<Place> best;
        double best_cost = budget;
        for (const Ranked& r : ranked_[i]) {
            if (r.cost >= best_cost) break;
            consider(i, r.box, r.cost, placed, best, best_cost);
        }
        if (best) {
            // The coarse grid found the spot; the pixels around it settle the place.
            const gfx::Rect coarse = best->callout.box;
            for (int dy = 1 - kCoarseStep; dy < kCoarseStep; ++dy)
                for (int dx = 1 - kCoarseStep; dx < kCoarseStep; ++dx) {
                    const gfx::Rect box = coarse.translated(dx, dy);
                    if (!kArea.contains(box)) continue;
                    if (const std::optional<double> cost = own_cost(i, box))
                        consider(i, box, *cost, placed, best, best_cost);
                }
        }
        if (!best && budget == std::numeric_limits<double>::infinity()) {
            // Crowded out entirely: the top left corner in its widest shape still keeps it on the picture.
            const std::optional<gfx::Rect>& target = targets_[i];
            best = Place{{std::string(kWordings[i].text),
                          {kArea.x, kArea.y, widest_[i].width, widest_[i].height},
                          target,
                          {},
                          {}},
                         kCrowded};
            if (target) std::tie(best->callout.from, best->callout.to) = Leader(best->callout.box, *target);
        }
        return best;
    }

private:
    static constexpr gfx::Rect kArea = kPicture.inflated(-kEdgeGap, -kEdgeGap);

    struct Ranked {
        double cost;
        gfx::Rect box;
    };

    // What `box` costs for callout i whatever else is placed: the detail it hides, the controls it
    // covers and the length of its leader; none when it would hide its own control.
    std::optional<double> own_cost(std::size_t i, gfx::Rect box) const {
        const std::optional<gfx::Rect>& target = targets_[i];
        if (target && box.intersects(target->inflated(kAnchorGap, kAnchorGap))) return std::nullopt;
        double cost = double(detail_.sum(box.inflated(1, 1))) * kDetailCost;
        for (std::size_t j = 0; j < targets_.size(); ++j)
            if (j != i && targets_[j] && box.intersects(targets_[j]->inflated(kOtherAnchorGap, kOtherAnchorGap)))
                cost += kCrowded;
        if (target) {
            const auto [from, to] = Leader(box, *target);
            cost += kLengthCost * std::hypot(to.x - from.x, to.y - from.y);
        }
        return cost;
    }

    // Takes `box` for callout i into `best` if, with what is placed, it costs less than `best_cost`.
    void consider(std::size_t i, gfx::Rect box, double cost, const std::vector<HelpCallout>& placed,
                  std::optional<Place>& best, double& best_cost) const {
        for (const HelpCallout& c : placed)
            if (box.intersects(c.box.inflated(kBoxGap, kBoxGap))) return;
        const std::optional<gfx::Rect>& target = targets_[i];
        gfx::Point from{}, to{};
        if (target) std::tie(from, to) = Leader(box, *target);
        for (const HelpCallout& c : placed) {
            if (target && Crosses(from, to, c.box.inflated(1, 1))) cost += kCrowded;
            if (c.target && Crosses(c.from, c.to, box.inflated(1, 1))) cost += kCrowded;
            if (target && c.target && SegmentsCross(from, to, c.from, c.to)) cost += kCrossing;
        }
        if (cost >= best_cost) return;
        if (target) cost += detail_.along(from, to) * kDetailCost;
        if (cost >= best_cost) return;
        best_cost = cost;
        best = Place{{std::string(kWordings[i].text), box, target, from, to}, cost};
    }

    DetailMap detail_;
    std::array<std::optional<gfx::Rect>, kWordings.size()> targets_;
    std::array<gfx::Size, kWordings.size()> widest_;
    std::array<std::vector<Ranked>, kWordings.size()> ranked_;
};

}  // namespace

gfx::Rect help_map(gfx::Rect crop, gfx::Rect r) {
    const gfx::Rect image = ImageRect(crop);
    if (image.is_empty() || r.is_empty()) return {};
    const double sx = double(image.width) / crop.width, sy = double(image.height) / crop.height;
    constexpr double kSlack = 1e-9;  // an edge that lands on a pixel boundary stays there
    return gfx::Rect::from_edges(image.x + int(std::floor((r.left() - crop.x) * sx + kSlack)),
                                 image.y + int(std::floor((r.top() - crop.y) * sy + kSlack)),
                                 image.x + int(std::ceil((r.right() - crop.x) * sx - kSlack)),
                                 image.y + int(std::ceil((r.bottom() - crop.y) * sy - kSlack)));
}

gfx::Surface help_backdrop(const gfx::Surface& window, gfx::Rect crop) {
    const int band = BackgroundGrey(window, crop);
    gfx::Surface picture(kPicture.width, kPicture.height, Grey(band).argb());
    const gfx::Rect image = ImageRect(crop);
    if (image.is_empty()) return picture;

    // The crop in grey; what lies off the window takes the band's grey.
    std::vector<double> source(std::size_t(crop.width) * crop.height);
    for (int y = 0; y < crop.height; ++y)
        for (int x = 0; x < crop.width; ++x) {
            const gfx::Point p{crop.x + x, crop.y + y};
            source[std::size_t(y) * crop.width + x] = window.rect().contains(p) ? GreyOf(window.pixel(p.x, p.y)) : band;
        }

    const std::vector<Span> columns = Spans(crop.width, image.width);
    const std::vector<Span> rows = Spans(crop.height, image.height);
    std::vector<double> narrowed(std::size_t(image.width) * crop.height);
    for (int y = 0; y < crop.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double v = 0;
            const Span& s = columns[x];
            for (std::size_t k = 0; k < s.weights.size(); ++k)
                v += s.weights[k] * source[std::size_t(y) * crop.width + s.first + k];
            narrowed[std::size_t(y) * image.width + x] = v;
        }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double v = 0;
            const Span& s = rows[y];
            for (std::size_t k = 0; k < s.weights.size(); ++k)
                v += s.weights[k] * narrowed[(s.first + k) * image.width + x];
            picture.set_pixel(image.x + x, image.y + y, Grey(std::clamp(int(std::lround(v)), 0, 255)));
        }
    return picture;
}

std::vector<HelpCallout> help_callouts(const gfx::Surface& backdrop, const HelpAnchors& anchors) {
    const Placer placer(backdrop, anchors);
    // The note has no control to keep clear of, so it takes what room is left; the other four
    // are tried in every order, since the first one placed can take the room another needs.
    std::array<std::size_t, kWordings.size() - 1> order{0, 1, 2, 3};
    std::vector<HelpCallout> best(kWordings.size());
    double best_cost = std::numeric_limits<double>::infinity();
    do {
        std::vector<HelpCallout> placed;
        double cost = 0;
        for (std::size_t k = 0; k <= order.size(); ++k) {
            const std::size_t i = k < order.size() ? order[k] : order.size();
            const std::optional<Placer::Place> place = placer.best_place(i, placed, best_cost - cost);
            if (!place) break;
            placed.push_back(place->callout);
            cost += place->cost;
        }
        if (placed.size() < kWordings.size() || cost >= best_cost) continue;
        best_cost = cost;
        for (std::size_t k = 0; k < placed.size(); ++k) best[k < order.size() ? order[k] : order.size()] = placed[k];
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

gfx::Surface HelpPicture(const gfx::Surface& window, const HelpAnchors& anchors) {
    gfx::Surface picture = help_backdrop(window, anchors.crop);
    const std::vector<HelpCallout> callouts = help_callouts(picture, anchors);
    gfx::Canvas canvas(picture);
    canvas.set_font(CalloutFont());
    for (const HelpCallout& c : callouts)
        if (c.target) DrawLeader(canvas, c.from, c.to);
    for (const HelpCallout& c : callouts) DrawCallout(canvas, c);
    return picture;
}

}  // namespace kes::app
