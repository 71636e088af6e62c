#include "picturefiles/VectorDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

void VectorRecorder::Triangle(const double (&column)[3], const double (&row)[3], Color color) {
    primitives_.push_back(
        {{column[0], column[1], column[2]}, {row[0], row[1], row[2]}, color, true});
}

void VectorRecorder::SeeThroughTriangle(const double (&column)[3], const double (&row)[3],
                                        Color color, std::uint8_t alpha) {
    primitives_.push_back(
        {{column[0], column[1], column[2]}, {row[0], row[1], row[2]}, color, true, alpha});
}

void VectorRecorder::Segment(const double (&column)[2], const double (&row)[2], Color color) {
    primitives_.push_back({{column[0], column[1], 0.0}, {row[0], row[1], 0.0}, color, false});
}

void VectorRecorder::Text(double column, double baseline, int pixelSize, std::string_view text,
                          Color color, TextAnchor anchor) {
    texts_.push_back({static_cast<std::uint32_t>(primitives_.size()), column, baseline, pixelSize,
                      std::string(text), color, anchor});
}

namespace {

struct Box {
    std::int32_t x0, y0, x1, y1;
};

// One triangle or segment in hundredths of a pixel, inside the margin.
struct Item {
    VectorPoint p[3];
    Color color;
    bool triangle;
    std::int64_t area2; // twice the signed area; 0 for a segment
    Box box;            // of its corners
    std::uint8_t alpha = 255;
};

Box BoxOf(const VectorPoint* p, int n) {
    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int k = 1; k < n; ++k) {
        box.x0 = std::min(box.x0, p[k].x);
        box.y0 = std::min(box.y0, p[k].y);
        box.x1 = std::max(box.x1, p[k].x);
        box.y1 = std::max(box.y1, p[k].y);
    }
    return box;
}

struct Point2 {
    double x, y;
};

// How far beyond the picture's outermost pixel centres a primitive is kept:
// its half-pixel stroke and the pixel's own half.
constexpr double kMarginPixels = 1.0;

std::int64_t Cross(VectorPoint o, VectorPoint a, VectorPoint b) {
    return static_cast<std::int64_t>(a.x - o.x) * (b.y - o.y) -
           static_cast<std::int64_t>(a.y - o.y) * (b.x - o.x);
}

VectorPoint Quantized(Point2 p) {
    return {static_cast<std::int32_t>(std::llround(p.x * kVectorUnitsPerPixel)),
            static_cast<std::int32_t>(std::llround(p.y * kVectorUnitsPerPixel))};
}

// The crossing of a-b with the line where coordinate axis is bound, found
// from the lesser end so that a side two triangles share is cut at one point.
Point2 Crossing(Point2 a, Point2 b, int axis, double bound) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    const double va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
    const double t = (bound - va) / (vb - va);
    Point2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    (axis == 0 ? p.x : p.y) = bound;
    return p;
}

// Cuts the convex polygon in (n corners) to the side of the line where
// coordinate axis is at least (above) or at most bound; returns the count.
int ClipPolygon(const Point2* in, int n, Point2* out, int axis, double bound, bool above) {
    auto inside = [&](Point2 p) {
        const double v = axis == 0 ? p.x : p.y;
        return above ? v >= bound : v <= bound;
    };
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const Point2 prev = in[(i + n - 1) % n], cur = in[i];
        if (inside(cur)) {
            if (!inside(prev)) out[count++] = Crossing(prev, cur, axis, bound);
            out[count++] = cur;
        } else if (inside(prev)) {
            out[count++] = Crossing(prev, cur, axis, bound);
        }
    }
    return count;
}

class ItemList {
  public:
    ItemList(int width, int height)
        : low_(-0.5 - kMarginPixels), highX_(width - 0.5 + kMarginPixels),
          highY_(height - 0.5 + kMarginPixels) {}

    void Add(const VectorRecorder::Primitive& p) {
        const int n = p.triangle ? 3 : 2;
        for (int k = 0; k < n; ++k)
            if (!std::isfinite(p.column[k]) || !std::isfinite(p.row[k])) return;
        if (p.triangle)
            AddTriangle(p);
        else
            AddSegment(p);
    }

    std::vector<Item> items;

  private:
    bool Inside(double c, double r) const {
        return c >= low_ && c <= highX_ && r >= low_ && r <= highY_;
    }

    void AddTriangle(const VectorRecorder::Primitive& p) {
        Point2 polygon[3] = {
            {p.column[0], p.row[0]}, {p.column[1], p.row[1]}, {p.column[2], p.row[2]}};
        if (Inside(p.column[0], p.row[0]) && Inside(p.column[1], p.row[1]) &&
            Inside(p.column[2], p.row[2]))
            return Push(polygon[0], polygon[1], polygon[2], p.color, p.alpha);
        // Three corners cut by four lines: at most seven.
        Point2 a[8], b[8];
        int n = ClipPolygon(polygon, 3, a, 0, low_, true);
        n = ClipPolygon(a, n, b, 0, highX_, false);
        n = ClipPolygon(b, n, a, 1, low_, true);
        n = ClipPolygon(a, n, b, 1, highY_, false);
        for (int k = 1; k + 1 < n; ++k)
            Push(b[0], b[k], b[k + 1], p.color, p.alpha);
    }

    void Push(Point2 a, Point2 b, Point2 c, Color color, std::uint8_t alpha) {
        Item item{{Quantized(a), Quantized(b), Quantized(c)}, color, true, 0, {}, alpha};
        item.area2 = Cross(item.p[0], item.p[1], item.p[2]);
        item.box = BoxOf(item.p, 3);
        items.push_back(item);
    }

    void AddSegment(const VectorRecorder::Primitive& p) {
        Point2 a{p.column[0], p.row[0]}, b{p.column[1], p.row[1]};
        if (!Inside(a.x, a.y) || !Inside(b.x, b.y)) {
            // Cut to the margin's box along the segment.
            double t0 = 0.0, t1 = 1.0;
            const double d[2] = {b.x - a.x, b.y - a.y}, s[2] = {a.x, a.y};
            const double hi[2] = {highX_, highY_};
            for (int axis = 0; axis < 2; ++axis) {
                for (const double bound : {low_, hi[axis]}) {
                    const bool above = bound == low_;
                    if (d[axis] == 0) {
                        if (above ? s[axis] < bound : s[axis] > bound) return;
                        continue;
                    }
                    const double t = (bound - s[axis]) / d[axis];
                    const bool entering = above == (d[axis] > 0);
                    if (entering)
                        t0 = std::max(t0, t);
                    else
                        t1 = std::min(t1, t);
                }
            }
            if (t0 > t1) return;
            const Point2 from{a.x + d[0] * t0, a.y + d[1] * t0};
            const Point2 to{a.x + d[0] * t1, a.y + d[1] * t1};
            a = from;
            b = to;
        }
        const VectorPoint qa = Quantized(a), qb = Quantized(b);
        const VectorPoint ends[2] = {qa, qb};
        items.push_back({{qa, qb, qb}, p.color, false, 0, BoxOf(ends, 2)});
    }

    double low_, highX_, highY_;
};

// True when some side of a (turned counter-clockwise by its sign) has all of
// b on its outer side or on it.
bool SideSeparates(const Item& a, const Item& b) {
    const std::int64_t sign = a.area2 > 0 ? 1 : -1;
    for (int i = 0; i < 3; ++i) {
        const VectorPoint o = a.p[i], e = a.p[(i + 1) % 3];
        bool outside = true;
        for (int k = 0; k < 3 && outside; ++k)
            outside = sign * Cross(o, e, b.p[k]) <= 0;
        if (outside) return true;
    }
    return false;
}

constexpr std::int32_t kReach = kVectorUnitsPerPixel;

// Whether the boxes come within a pixel of each other: items that do not
// never overlap.
bool Near(const Box& p, const Box& q) {
    return p.x0 - kReach < q.x1 && q.x0 - kReach < p.x1 && p.y0 - kReach < q.y1 &&
           q.y0 - kReach < p.y1;
}

// Whether painting a and b in either order could differ: their insides
// overlap. Triangles that only touch do not; a segment or a triangle of no
// area overlaps whatever comes within a pixel of it.
bool Overlap(const Item& a, const Item& b) {
    const Box &p = a.box, &q = b.box;
    if (a.area2 != 0 && b.area2 != 0)
        return p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1 && !SideSeparates(a, b) &&
               !SideSeparates(b, a);
    return Near(p, q);
}

// Puts every item into a group of its colour and kind; the groups, painted in
// their order, paint what the items paint in theirs.
class Grouping {
  public:
    struct Group {
        bool filled;
        Color color;
        std::uint32_t firstItem; // the item that made it
        std::uint8_t alpha;
    };

    Grouping(const std::vector<Item>& items, int width, int height, bool merge)
        : items_(items), merge_(merge) {
        groupOf.resize(items.size());
        if (merge) {
            columns_ = (width + 4) / kCellPixels + 1;
            rows_ = (height + 4) / kCellPixels + 1;
            cells_.resize(static_cast<std::size_t>(columns_) * rows_);
            std::size_t size = 16;
            while (size < 2 * items.size())
                size *= 2;
            keys_.assign(size, 0);
            lastGroup_.assign(size, 0);
        }
        for (std::uint32_t i = 0; i < items.size(); ++i)
            Place(i);
    }

    std::vector<Group> groups;
    std::vector<std::uint32_t> groupOf; // per item

  private:
    static constexpr int kCellPixels = 16;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Beyond this many items looked at, a triangle starts a group of its own.
    static constexpr std::size_t kScanLimit = 1000;

    // An item registered in a cell, with the group it went into and its box,
    // so that most items of a cell are passed over without reading them.
    struct Entry {
        std::uint32_t item;
        std::uint32_t group;
        Box box;
    };

    void Place(std::uint32_t i) {
        const Item& item = items_[i];
        std::uint32_t g = kNone;
        std::uint32_t* slot = nullptr;
        if (merge_) {
            slot = &LastGroupSlot(item);
            if (*slot != 0 && CanJoin(i, *slot - 1)) g = *slot - 1;
        }
        if (g == kNone) {
            g = static_cast<std::uint32_t>(groups.size());
            groups.push_back({item.triangle, item.color, i, item.alpha});
            if (slot) *slot = g + 1;
        }
        groupOf[i] = g;
        if (merge_) Register(i);
    }

    // The slot of the last group of the item's colour, alpha and kind,
    // 1-based (0: none yet).
    std::uint32_t& LastGroupSlot(const Item& item) {
        const std::uint64_t key =
            std::uint64_t{item.alpha} << 25 | (item.triangle ? 1u << 24 : 0u) |
            static_cast<std::uint32_t>(item.color.red) << 16 |
            static_cast<std::uint32_t>(item.color.green) << 8 | item.color.blue;
        const std::uint64_t stored = key + 1;
        // The hash wraps in 32 bits.
        std::size_t at =
            std::size_t{static_cast<std::uint32_t>(key * 2654435761u)} & (keys_.size() - 1);
        while (keys_[at] != 0 && keys_[at] != stored)
            at = (at + 1) & (keys_.size() - 1);
        keys_[at] = stored;
        return lastGroup_[at];
    }

    void Cells(const Item& item, int& c0, int& r0, int& c1, int& r1) const {
        const Box& box = item.box;
        constexpr std::int32_t kCell = kCellPixels * kVectorUnitsPerPixel;
        constexpr std::int32_t kShift = 2 * kVectorUnitsPerPixel; // the margin and a pixel
        auto cell = [](std::int32_t v, int count) {
            return std::clamp((v + kShift) / kCell, 0, count - 1);
        };
        c0 = cell(box.x0 - kVectorUnitsPerPixel, columns_);
        c1 = cell(box.x1 + kVectorUnitsPerPixel, columns_);
        r0 = cell(box.y0 - kVectorUnitsPerPixel, rows_);
        r1 = cell(box.y1 + kVectorUnitsPerPixel, rows_);
    }

    // Whether no item painted since group g began, in a later group,
    // overlaps item i. Each cell holds its items in paint order, so those
    // painted since are a tail found by halving; past kScanLimit of them
    // (an item counted in each of its cells) the answer is no without
    // looking at any.
    bool CanJoin(std::uint32_t i, std::uint32_t g) const {
        if (g + 1 == groups.size()) return true; // nothing painted after it
        const std::uint32_t since = groups[g].firstItem;
        const Box& box = items_[i].box;
        int c0, r0, c1, r1;
        Cells(items_[i], c0, r0, c1, r1);
        std::size_t count = 0;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::vector<Entry>& cell = Cell(r, c);
                count += static_cast<std::size_t>(cell.end() - Since(cell, since));
            }
        if (count > kScanLimit) return false;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const std::vector<Entry>& cell = Cell(r, c);
                for (auto e = Since(cell, since); e != cell.end(); ++e)
                    if (e->group > g && Near(box, e->box) && Overlap(items_[i], items_[e->item]))
                        return false;
            }
        return true;
    }

    const std::vector<Entry>& Cell(int r, int c) const {
        return cells_[static_cast<std::size_t>(r) * columns_ + c];
    }

    // The first entry of the cell painted at or after item since.
    static std::vector<Entry>::const_iterator Since(const std::vector<Entry>& cell,
                                                    std::uint32_t since) {
        return std::lower_bound(cell.begin(), cell.end(), since,
                                [](const Entry& e, std::uint32_t v) { return e.item < v; });
    }

    void Register(std::uint32_t i) {
        int c0, r0, c1, r1;
        Cells(items_[i], c0, r0, c1, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cells_[static_cast<std::size_t>(r) * columns_ + c].push_back(
                    {i, groupOf[i], items_[i].box});
    }

    const std::vector<Item>& items_;
    bool merge_;
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<Entry>> cells_; // row by row
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> lastGroup_;
};

std::uint64_t Key(VectorPoint p) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32 |
           static_cast<std::uint32_t>(p.y);
}

VectorPoint FromKey(std::uint64_t key) {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(key))};
}

struct Edge {
    std::uint64_t from, to;
};

// Builds the runs of one shape into the drawing, reusing its scratch arrays.
class ShapeBuilder {
  public:
    explicit ShapeBuilder(VectorDrawing& drawing) : d_(drawing) {}

    // The outline of the union of the triangles.
    void Outline(const std::vector<Item>& items, const std::uint32_t* members, std::size_t n) {
        signed_.clear();
        for (std::size_t m = 0; m < n; ++m) {
            const Item& t = items[members[m]];
            const bool reversed = t.area2 < 0;
            for (int k = 0; k < 3; ++k) {
                std::uint64_t a = Key(t.p[k]), b = Key(t.p[(k + 1) % 3]);
                if (reversed) std::swap(a, b);
                if (a == b) continue;
                signed_.push_back(a < b ? SignedEdge{a, b, 1} : SignedEdge{b, a, -1});
            }
        }
        // Sides walked both ways cancel.
        std::sort(signed_.begin(), signed_.end(), [](const SignedEdge& x, const SignedEdge& y) {
            return x.low != y.low ? x.low < y.low : x.high < y.high;
        });
        edges_.clear();
        for (std::size_t k = 0; k < signed_.size();) {
            int net = 0;
            std::size_t end = k;
            for (; end < signed_.size() && signed_[end].low == signed_[k].low &&
                   signed_[end].high == signed_[k].high;
                 ++end)
                net += signed_[end].direction;
            for (int c = 0; c < std::abs(net); ++c)
                edges_.push_back(net > 0 ? Edge{signed_[k].low, signed_[k].high}
                                         : Edge{signed_[k].high, signed_[k].low});
            k = end;
        }
        std::sort(edges_.begin(), edges_.end(), [](const Edge& x, const Edge& y) {
            return x.from != y.from ? x.from < y.from : x.to < y.to;
        });
        used_.assign(edges_.size(), 0);
        // Every corner has as many sides in as out: each walk ends where it began.
        for (std::size_t s = 0; s < edges_.size(); ++s) {
            if (used_[s]) continue;
            const std::uint32_t first = static_cast<std::uint32_t>(d_.points.size());
            std::size_t e = s;
            while (true) {
                used_[e] = 1;
                d_.points.push_back(FromKey(edges_[e].from));
                if (edges_[e].to == edges_[s].from) break;
                e = NextUnused(edges_[e].to);
            }
            EndRun(first, true);
        }
    }

    // The segments as polylines joined where their ends meet; each drawn once.
    void Polylines(const std::vector<Item>& items, const std::uint32_t* members, std::size_t n) {
        edges_.clear();
        for (std::size_t m = 0; m < n; ++m) {
            const Item& s = items[members[m]];
            const std::uint64_t a = Key(s.p[0]), b = Key(s.p[1]);
            edges_.push_back(a < b ? Edge{a, b} : Edge{b, a});
        }
        std::sort(edges_.begin(), edges_.end(), [](const Edge& x, const Edge& y) {
            return x.from != y.from ? x.from < y.from : x.to < y.to;
        });
        edges_.erase(std::unique(edges_.begin(), edges_.end(),
                                 [](const Edge& x, const Edge& y) {
                                     return x.from == y.from && x.to == y.to;
                                 }),
                     edges_.end());
        // Each end, for finding the segments at a point.
        ends_.clear();
        for (std::uint32_t k = 0; k < edges_.size(); ++k) {
            ends_.push_back({edges_[k].from, 2 * k});
            if (edges_[k].to != edges_[k].from) ends_.push_back({edges_[k].to, 2 * k + 1});
        }
        std::sort(ends_.begin(), ends_.end(), [](const End& x, const End& y) {
            return x.point != y.point ? x.point < y.point : x.slot < y.slot;
        });
        used_.assign(edges_.size(), 0);
        for (std::size_t s = 0; s < edges_.size(); ++s) {
            if (used_[s]) continue;
            used_[s] = 1;
            back_.clear();
            Extend(edges_[s].from, back_);
            const std::uint32_t first = static_cast<std::uint32_t>(d_.points.size());
            for (std::size_t k = back_.size(); k-- > 0;)
                d_.points.push_back(FromKey(back_[k]));
            d_.points.push_back(FromKey(edges_[s].from));
            d_.points.push_back(FromKey(edges_[s].to));
            back_.clear();
            Extend(edges_[s].to, back_);
            for (const std::uint64_t p : back_)
                d_.points.push_back(FromKey(p));
            EndRun(first, false);
        }
    }

  private:
    struct SignedEdge {
        std::uint64_t low, high;
        int direction;
    };
    struct End {
        std::uint64_t point;
        std::uint32_t slot; // 2 x segment + which end
    };

    std::size_t NextUnused(std::uint64_t from) const {
        auto it = std::lower_bound(edges_.begin(), edges_.end(), from,
                                   [](const Edge& x, std::uint64_t v) { return x.from < v; });
        std::size_t k = static_cast<std::size_t>(it - edges_.begin());
        while (used_[k])
            ++k;
        return k;
    }

    // Follows unused segments from point, appending the points reached.
    void Extend(std::uint64_t point, std::vector<std::uint64_t>& out) {
        while (true) {
            auto it = std::lower_bound(ends_.begin(), ends_.end(), point,
                                       [](const End& x, std::uint64_t v) { return x.point < v; });
            for (; it != ends_.end() && it->point == point && used_[it->slot / 2]; ++it) {
            }
            if (it == ends_.end() || it->point != point) return;
            const Edge& e = edges_[it->slot / 2];
            used_[it->slot / 2] = 1;
            point = it->slot % 2 == 0 ? e.to : e.from;
            out.push_back(point);
        }
    }

    // Ends the run begun at first, leaving out corners that lie straight
    // between their neighbours.
    void EndRun(std::uint32_t first, bool closed) {
        std::vector<VectorPoint>& p = d_.points;
        std::size_t kept = first;
        for (std::size_t k = first; k < p.size(); ++k) {
            while (kept - first >= 2 && Straight(p[kept - 2], p[kept - 1], p[k]))
                --kept;
            p[kept++] = p[k];
        }
        if (closed) {
            // The corners at the seam of the ring, too.
            while (kept - first >= 3 && Straight(p[kept - 2], p[kept - 1], p[first]))
                --kept;
            std::size_t start = first;
            while (kept - start >= 3 && Straight(p[kept - 1], p[start], p[start + 1]))
                ++start;
            if (start != first)
                std::copy(p.begin() + static_cast<std::ptrdiff_t>(start),
                          p.begin() + static_cast<std::ptrdiff_t>(kept), p.begin() + first);
            kept -= start - first;
        }
        // A ring of fewer than three corners has no inside left.
        if (closed && kept - first < 3) kept = first;
        p.resize(kept);
        if (kept > first) d_.runs.push_back({first, static_cast<std::uint32_t>(kept), closed});
    }

    // b lies within a hundredth and a half of a pixel of the segment from a
    // to c, between its ends: leaving it out moves nothing that shows. The
    // corners of a cut that a neighbouring face does not share lie so.
    static bool Straight(VectorPoint a, VectorPoint b, VectorPoint c) {
        constexpr double kTolerance = 1.5; // hundredths of a pixel
        const double abx = b.x - a.x, aby = b.y - a.y, acx = c.x - a.x, acy = c.y - a.y;
        const double along = abx * acx + aby * acy, length2 = acx * acx + acy * acy;
        if (!(along > 0 && along < length2)) return false;
        const double cross = abx * acy - aby * acx;
        return cross * cross <= kTolerance * kTolerance * length2;
    }

    VectorDrawing& d_;
    std::vector<SignedEdge> signed_;
    std::vector<Edge> edges_;
    std::vector<End> ends_;
    std::vector<char> used_;
    std::vector<std::uint64_t> back_;
};

} // namespace

VectorDrawing BuildVectorDrawing(const std::vector<VectorRecorder::Primitive>& primitives,
                                 int width, int height, Color background, bool merge) {
    VectorDrawing drawing;
    drawing.width = width;
    drawing.height = height;
    drawing.background = background;
    ItemList list(width, height);
    list.items.reserve(primitives.size());
    for (const VectorRecorder::Primitive& p : primitives)
        list.Add(p);
    const std::vector<Item>& items = list.items;
    const Grouping grouping(items, width, height, merge);

    // The items by group, in their order within it.
    std::vector<std::uint32_t> start(grouping.groups.size() + 1, 0);
    for (const std::uint32_t g : grouping.groupOf)
        ++start[g + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::uint32_t> members(items.size());
    {
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (std::uint32_t i = 0; i < items.size(); ++i)
            members[at[grouping.groupOf[i]]++] = i;
    }

    ShapeBuilder builder(drawing);
    for (std::size_t g = 0; g < grouping.groups.size(); ++g) {
        const Grouping::Group& group = grouping.groups[g];
        VectorShape shape{group.filled, group.color,
                          static_cast<std::uint32_t>(drawing.runs.size()), 0, group.alpha};
        const std::uint32_t* first = members.data() + start[g];
        const std::size_t n = start[g + 1] - start[g];
        if (group.filled)
            builder.Outline(items, first, n);
        else
            builder.Polylines(items, first, n);
        shape.endRun = static_cast<std::uint32_t>(drawing.runs.size());
        if (shape.endRun != shape.firstRun) drawing.shapes.push_back(shape);
    }
    return drawing;
}

VectorDrawing RecordedDrawing(const VectorRecorder& recorder, int width, int height,
                              Color background, bool merge) {
    const std::vector<VectorRecorder::Primitive>& primitives = recorder.Primitives();
    const std::vector<VectorText>& texts = recorder.Texts();
    if (texts.empty()) return BuildVectorDrawing(primitives, width, height, background, merge);
    VectorDrawing drawing = BuildVectorDrawing({}, width, height, background, merge);
    // The primitives in pieces, each ending at the first triangle after a
    // text; the piece's texts follow its shapes.
    std::size_t from = 0, t = 0;
    while (from < primitives.size() || t < texts.size()) {
        std::size_t to = primitives.size();
        if (t < texts.size()) {
            to = std::max<std::size_t>(texts[t].after, from);
            while (to < primitives.size() && !primitives[to].triangle)
                ++to;
        }
        const VectorDrawing piece =
            BuildVectorDrawing({primitives.begin() + static_cast<std::ptrdiff_t>(from),
                                primitives.begin() + static_cast<std::ptrdiff_t>(to)},
                               width, height, background, merge);
        const auto runs = static_cast<std::uint32_t>(drawing.runs.size());
        const auto points = static_cast<std::uint32_t>(drawing.points.size());
        for (VectorShape shape : piece.shapes) {
            shape.firstRun += runs;
            shape.endRun += runs;
            drawing.shapes.push_back(shape);
        }
        for (VectorRun run : piece.runs) {
            run.first += points;
            run.end += points;
            drawing.runs.push_back(run);
        }
        drawing.points.insert(drawing.points.end(), piece.points.begin(), piece.points.end());
        for (; t < texts.size() && texts[t].after <= to; ++t) {
            drawing.texts.push_back(texts[t]);
            drawing.texts.back().after = static_cast<std::uint32_t>(drawing.shapes.size());
        }
        from = to;
    }
    return drawing;
}
