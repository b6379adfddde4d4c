/*
 * Turns each covered frame into prints and compares them by position with those of two earlier
 * frames, the held one and the last one. Track fills `current_` through Print, lets Between
 * collect the differing rectangles into a DamageRegion, then keeps the frame as `last_`. Hold
 * copies `current_`, so it belongs after the Track of the frame the buffer now shows and before
 * the next Track.
 */
#include "engine/render/OverlayDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// A word-at-a-time mix; only equality of frames matters, not a hash's spread across tables.
struct Hasher {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    // Each word is mixed into the running value, so the order of the words counts as well as their
    // content.
    void Word(std::uint64_t w) {
        h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    // Hashes the bits and not the number: 0 and -0 count as different, which costs no more than a
    // needless redraw.
    void Float(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Word(bits);
    }
    void Floats(const float* f, int n) {
        for (int i = 0; i + 1 < n; i += 2) {
            std::uint64_t w;
            std::memcpy(&w, f + i, sizeof w);
            Word(w);
        }
        if (n % 2) Float(f[n - 1]);
    }
};

// The batch's print; its triangles' prints go on the end of `triangles`.
BatchPrint Print(const DrawList2D& list, const Batch2D& batch, std::uint32_t first, std::uint32_t end,
                 const PixelRect& frame, const OverlayDamage::TextureVersion& version,
                 std::vector<TrianglePrint>& triangles) {
    BatchPrint print;
    Hasher state;
    state.Word(batch.texture);
    // The version makes a texture rewritten under the same id count as changed. Without a callback
    // it is 0 for all textures.
    state.Word(version ? version(batch.texture) : 0);
    state.Word(batch.alphaTexture ? 1 : 0);
    state.Word(batch.clip ? 1 : 0);
    PixelRect clip = frame;
    if (batch.clip) {
        const Vec4 r = batch.clipRect;
        state.Floats(&r.x, 4);
        clip = PixelsAround(r.x, r.y, r.x + r.z, r.y + r.w).Intersected(frame);
    }
    print.state = state.h;
    Hasher all = state;
    print.firstTriangle = std::uint32_t(triangles.size());
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::uint32_t k = first; k + 3 <= end; k += 3) {
        Hasher hash;
        // The box starts inside out, so a triangle with no valid vertex keeps x0 > x1 and gets
        // empty bounds.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::uint32_t c = k; c < k + 3; ++c) {
            const std::uint32_t v = list.indices[c];
            if (v >= list.vertices.size()) {
                // A bad index adds a fixed word and no position. Valid corners are hashed by their
                // vertex values and not by index, so vertices that merely moved within the list
                // leave the print unchanged.
                hash.Word(~0ull);
                continue;
            }
            const Vertex2D& p = list.vertices[v];
            static_assert(sizeof(Vertex2D) == 8 * sizeof(float), "a vertex is eight floats");
            hash.Floats(&p.position.x, 8);
            x0 = std::min(x0, p.position.x);
            y0 = std::min(y0, p.position.y);
            x1 = std::max(x1, p.position.x);
            y1 = std::max(y1, p.position.y);
        }
        TrianglePrint t;
        t.hash = hash.h;
        if (x0 <= x1) t.bounds = PixelsAround(x0, y0, x1, y1).Intersected(clip);
        print.bounds = print.bounds.United(t.bounds);
        all.Word(t.hash);
        triangles.push_back(t);
    }
    print.triangleCount = std::uint32_t(triangles.size()) - print.firstTriangle;
    print.hash = all.h;
    return print;
}

// Where two prints of the same place in the frame's order differ; their triangles' prints in
// `wasTriangles` and `isTriangles`.
void Differences(const BatchPrint& was, const std::vector<TrianglePrint>& wasTriangles, const BatchPrint& is,
                 const std::vector<TrianglePrint>& isTriangles, DamageRegion& damage) {
    if (was.hash == is.hash && was.bounds == is.bounds) return;
    // With another texture or clip the whole batch looks different, and with another count the
    // triangles can no longer be paired by position.
    if (was.state != is.state || was.triangleCount != is.triangleCount) {
        damage.Add(was.bounds);
        damage.Add(is.bounds);
        return;
    }
    // The same picture and clip: only the triangles that moved or changed colour (a swinging arrow in a
    // batch that spans the page).
    PixelRect run;
    for (std::uint32_t i = 0; i < is.triangleCount; ++i) {
        const TrianglePrint& a = wasTriangles[was.firstTriangle + i];
        const TrianglePrint& b = isTriangles[is.firstTriangle + i];
        if (a == b) {
            damage.Add(run);
            run = {};
            continue;
        }
        // Neighbouring changed triangles grow one rectangle, taking in both where they were and
        // where they are now. If 2, 3 and 7 changed, 2 and 3 share a rectangle and 7 starts its
        // own, so distant changes are not joined here.
        run = run.United(a.bounds).United(b.bounds);
    }
    damage.Add(run);
}

}  // namespace

PixelRect PixelsAround(float x0, float y0, float x1, float y1) {
    // Rounds outwards and adds the spare pixel: 10.2 to 19.5 becomes 9 to 21. Far-off low edges
    // stop at -1e6 and high edges at 1e6 before the conversion to int.
    auto lo = [](float v) { return int(std::max(std::floor(v), -1e6f)) - 1; };
    auto hi = [](float v) { return int(std::min(std::ceil(v), 1e6f)) + 1; };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

PixelRect PixelRect::United(const PixelRect& o) const {
    // Without these checks an empty rectangle at 0, 0 would stretch the result to the frame's
    // corner.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    // Empty results all become the same default rectangle, so prints that draw nowhere compare
    // equal.
    return r.empty() ? PixelRect{} : r;
}

void DamageRegion::Add(const PixelRect& r) {
    if (r.empty()) return;
    PixelRect grown = r;
    // Whatever the new one overlaps joins it, and so on while the joined one overlaps more.
    for (bool merged = true; merged;) {
        // The scan restarts after a merge because the grown rectangle may reach ones already
        // passed. Adding x 5-25 to x 0-10 and x 20-30 in the same rows leaves one rectangle, 0-30.
        // Rectangles that merely share an edge stay apart.
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (grown.Intersected(rects_[i]).empty()) continue;
            grown = grown.United(rects_[i]);
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            merged = true;
            break;
        }
    }
    rects_.push_back(grown);
    if (rects_.size() <= kMaxRects) return;
    std::size_t bestA = 0, bestB = 1;
    // Rectangles here do not overlap, so the growth is at least 0 and -1 can mean that no pair has
    // been tried.
    long long bestGrowth = -1;
    for (std::size_t a = 0; a < rects_.size(); ++a)
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            const long long growth = rects_[a].United(rects_[b]).area() - rects_[a].area() - rects_[b].area();
            if (bestGrowth < 0 || growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    const PixelRect joined = rects_[bestA].United(rects_[bestB]);
    // bestB is the larger index, so erasing it first leaves bestA valid.
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestB));
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestA));
    // The joined rectangle may now overlap others, so it goes through Add again. Three are left at
    // this point, so that call ends with at most four and merges no further pair.
    Add(joined);
}

void DamageRegion::Add(const DamageRegion& o) {
    for (const PixelRect& r : o.rects_) Add(r);
}

DamageRegion DamageRegion::Intersected(const PixelRect& frame) const {
    DamageRegion out;
    for (const PixelRect& r : rects_) out.Add(r.Intersected(frame));
    return out;
}

long long DamageRegion::area() const {
    long long sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

DamageRegion OverlayDamage::Between(const Frame& was, const Frame& is) {
    const PixelRect frame{0, 0, is.width, is.height};
    // Prints are paired by index, so a batch added or removed would shift the pairs after it; the
    // whole frame is damaged instead.
    if (was.width != is.width || was.height != is.height || was.color != is.color ||
        was.prints.size() != is.prints.size())
        return DamageRegion(frame);
    DamageRegion damage;
    for (std::size_t i = 0; i < is.prints.size(); ++i)
        Differences(was.prints[i], was.triangles, is.prints[i], is.triangles, damage);
    return damage.Intersected(frame);
}

OverlayDamage::Change OverlayDamage::Track(const std::vector<DrawList2D>& lists, const OverlayCover& cover,
                                           int width, int height, const TextureVersion& version) {
    const PixelRect frame{0, 0, width, height};
    current_.width = width;
    current_.height = height;
    current_.color = cover.color;
    current_.prints.clear();
    current_.triangles.clear();
    if (cover.found) {
        for (std::size_t l = cover.list; l < lists.size(); ++l) {
            const DrawList2D& list = lists[l];
            for (std::size_t b = l == cover.list ? cover.batch : 0; b < list.batches.size(); ++b) {
                const Batch2D& batch = list.batches[b];
                if (batch.indexCount == 0 ||
                    std::size_t(batch.firstIndex) + batch.indexCount > list.indices.size())
                    continue;
                const std::uint32_t end = batch.firstIndex + batch.indexCount;
                // The covering quad gets no triangle print: its colour is compared through the
                // frame's colour, and the batch's print starts just after it.
                const std::uint32_t first =
                    l == cover.list && b == cover.batch ? std::min(cover.resumeIndex, end) : batch.firstIndex;
                current_.prints.push_back(Print(list, batch, first, end, frame, version, current_.triangles));
            }
        }
    }
    // Everything counts as damaged until there is a picture to compare with.
    Change change{DamageRegion(frame), DamageRegion(frame)};
    if (cover.found) {
        if (holding_) change.sinceHeld = Between(held_, current_);
        if (hasLast_) change.sinceLast = Between(last_, current_);
    }
    // Replaced after the comparison, or the frame would be compared with itself. An uncovered
    // frame clears the flag, so the next one gets full damage in `sinceLast`.
    last_ = current_;
    hasLast_ = cover.found;
    return change;
}

void OverlayDamage::Hold() {
    held_ = current_;
    holding_ = true;
}

// Leaves the last frame in place, so `sinceLast` can still be narrow while `sinceHeld` is the
// whole frame.
void OverlayDamage::Forget() { holding_ = false; }

void OverlayDamage::Reset() {
    holding_ = false;
    hasLast_ = false;
}

}  // namespace engine
