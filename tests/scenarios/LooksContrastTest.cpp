// Colours that must read at phone size: every arrow against every world's road pieces, by the usual
// relative-luminance contrast ratio (3:1 is the floor for large marks).
#include <gtest/gtest.h>

#include <cmath>

#include "game/content/looks/Looks.h"

namespace tapway::looks {
namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const engine::Vec4& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(const engine::Vec4& a, const engine::Vec4& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(LooksContrast, TheMeasureMatchesKnownPairs) {
    EXPECT_NEAR(Contrast({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-6);
    EXPECT_NEAR(Contrast({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0, 1e-6);
}

TEST(LooksContrast, ArrowsStandOutOnEveryRoad) {
    struct Mark {
        const char* name;
        engine::Vec4 colour;
    };
    const Mark marks[] = {{"waiting arrow", kArrowInk},
                          {"current arrow", kArrowCurrentInk},
                          {"floating arrow's rim", kArrowBeaconRim}};
    for (int world = 0; world < 3; ++world) {
        const Palette& p = WorldPalette(world);
        for (const Mark& m : marks)
            for (const engine::Vec4& piece : {p.road, p.narrow, p.start}) {
                SCOPED_TRACE(std::string(m.name) + " in world " + std::to_string(world + 1));
                EXPECT_GE(Contrast(m.colour, piece), 3.0);
            }
        // The face against its own rim.
        EXPECT_GE(Contrast(kArrowBeaconFace, kArrowBeaconRim), 7.0);
    }
}

}  // namespace
}  // namespace tapway::looks
