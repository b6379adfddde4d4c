/*
 * Checks the painted character portraits, the textures made from them and two small tables of
 * character data. Portraits are compared as raw RGBA pixels by counting covered or clearly
 * different ones, which leaves room for small changes in the drawing. The texture test uses a
 * renderer that records what it is given, once as a drawing one and once as headless. The
 * catalogue test then holds the shop's badge texts against the powers the player controller hands
 * out.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "game/characters/CharacterPortraits.h"
#include "game/characters/DruvexExtensions.h"
#include "game/gameplay/PlayerController.h"

namespace tapway {
namespace {

// A pixel counts as covered from half opacity upwards, so the faint rim of a smoothed edge is left
// out.
int Covered(const PortraitPixels& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += p.AlphaAt(x, y) > 127;
    return n;
}

// Pixels whose colour or coverage differ clearly between two portraits.
int Differing(const PortraitPixels& a, const PortraitPixels& b) {
    int n = 0;
    // Steps through both buffers by one pixel of four bytes, so b must be at least as large as a.
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 4; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
        // The four channel differences are added up. Three channels off by 20 give 60 and do not
        // count, while three off by 30 give 90 and do.
        n += d > 60;
    }
    return n;
}

TEST(CharacterPortraits, EachFigureFillsItsSquareOnAClearBackground) {
    for (int i = 0; i < kCharacterCount; ++i) {
        SCOPED_TRACE(i);
        const PortraitPixels& p = CharacterPortrait(i);
        ASSERT_EQ(p.width, CharacterPortraitTextures::kSize);
        ASSERT_EQ(p.rgba.size(), size_t(p.width * p.height * 4));
        const int covered = Covered(p);
        EXPECT_GT(covered, p.width * p.height / 10) << "the figure is big enough to read";
        EXPECT_LT(covered, p.width * p.height * 7 / 10) << "and stands free of the edges";
        for (auto [x, y] :
             {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
            EXPECT_EQ(p.AlphaAt(x, y), 0) << "transparent corners";
        // The outline: the first covered pixel from the left on the middle row is dark.
        const int y = p.height / 2;
        // The limit of 200 skips half-transparent edge pixels, whose colour says little. The first
        // solid one must have a channel sum below 120, which is under 40 per channel on average.
        for (int x = 0; x < p.width; ++x)
            if (p.AlphaAt(x, y) > 200) {
                // Rows lie one after another with four bytes a pixel, so y * width + x is the
                // pixel and times 4 its first byte.
                const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                EXPECT_LT(int(c[0]) + c[1] + c[2], 120);
                break;
            }
    }
}

TEST(CharacterPortraits, NineCharactersLookClearlyDifferent) {
    // Starting b after a visits each pair once, 36 pairs for nine characters.
    for (int a = 0; a < kCharacterCount; ++a)
        for (int b = a + 1; b < kCharacterCount; ++b)
            EXPECT_GT(Differing(CharacterPortrait(a), CharacterPortrait(b)), 2500) << a << " vs " << b;
}

TEST(CharacterPortraits, SameFigureSamePixelsAndTurningChangesThePicture) {
    const auto figure = looks::CharacterFigure(4);
    const PortraitPixels once = RenderFigurePortrait(figure, 96, 28);
    // Drawn twice from the same figure and angle, and compared byte for byte, so nothing random or
    // left over may enter the picture.
    const PortraitPixels again = RenderFigurePortrait(figure, 96, 28);
    EXPECT_EQ(once.rgba, again.rgba);
    EXPECT_GT(Differing(once, RenderFigurePortrait(figure, 96, 118)), 200);
}

TEST(CharacterPortraits, NoFigureGivesAnEmptyPicture) {
    // An empty figure still gives a buffer of full size, 32 * 32 * 4 = 4096 bytes, with nothing
    // covered.
    const PortraitPixels p = RenderFigurePortrait({}, 32, 0);
    EXPECT_EQ(Covered(p), 0);
    EXPECT_EQ(p.rgba.size(), 32u * 32u * 4u);
}

// The shop's badge and the power the runner gets come from two tables; they must tell the same story.
// A renderer that remembers what it was given, drawing (like the GL one) or not (like headless runs).
struct TextureLog : engine::NullRenderer {
    // Read through headless() at the time of the call, so a test can set it after the service was
    // added.
    bool draws = false;
    struct Made {
        int width, height;
        std::vector<std::uint8_t> pixels;  // empty when none were given
    };
    std::vector<Made> made;
    bool headless() const override { return !draws; }
    engine::TextureId CreateTexture(int width, int height, engine::TextureFormat format,
                                    const void* pixels) override {
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        // Copies the bytes, since the caller's buffer need not outlive the call. The length
        // assumes four bytes per pixel whatever the format says.
        made.push_back({width, height,
                        bytes ? std::vector<std::uint8_t>(bytes, bytes + size_t(width) * size_t(height) * 4)
                              : std::vector<std::uint8_t>()});
        return NullRenderer::CreateTexture(width, height, format, pixels);
    }
};

TEST(CharacterPortraitTextures, ADrawingRendererGetsThePortraitAndAHeadlessOneOnlyItsSize) {
    for (const bool draws : {true, false}) {
        SCOPED_TRACE(draws ? "drawing" : "headless");
        engine::Engine engine;
        auto& renderer = engine.AddService<TextureLog>();
        renderer.draws = draws;
        // The service was added under its own type, and this also makes it available to code that
        // asks for a Renderer.
        engine.ExposeService<engine::Renderer>(renderer);
        auto& textures = engine.CreateObject("portraits").AddComponent<CharacterPortraitTextures>();
        const engine::ui::Sprite first = textures.Portrait(2);
        EXPECT_NE(first.texture, 0u);
        EXPECT_EQ(first.size, engine::Vec2(CharacterPortraitTextures::kSize));
        EXPECT_EQ(textures.Portrait(2), first);  // one texture per character
        EXPECT_NE(textures.Portrait(5).texture, first.texture);
        EXPECT_EQ(textures.Portrait(kCharacterCount).texture, 0u);  // no such character
        // Five requests but two textures: the repeated one reused the first, and the index past
        // the end made none.
        ASSERT_EQ(renderer.made.size(), 2u);
        for (const auto& made : renderer.made) {
            EXPECT_EQ(made.width, CharacterPortraitTextures::kSize);
            EXPECT_EQ(made.height, CharacterPortraitTextures::kSize);
        }
        if (draws) {
            EXPECT_EQ(renderer.made[0].pixels, CharacterPortrait(2).rgba);
            EXPECT_EQ(renderer.made[1].pixels, CharacterPortrait(5).rgba);
        } else {
            EXPECT_TRUE(renderer.made[0].pixels.empty());  // nothing is painted for a run that draws nothing
        }
    }
}

TEST(CharacterCatalogue, EachBadgeNamesThePowerTheCharacterRunsWith) {
    using Power = PlayerController::PlayerPowerType;
    // Pairs each power with the text key its badge must carry. The lookup below goes by value, so
    // the order is free, but a power needs a row here for its characters to be compared.
    const std::pair<Power, std::string_view> keys[] = {{Power::None, "characters.power.none"},
                                                       {Power::Diamonds_1, "characters.power.diamonds1"},
                                                       {Power::Diamonds_5, "characters.power.diamonds5"},
                                                       {Power::Diamonds_10, "characters.power.diamonds10"},
                                                       {Power::Slow_5, "characters.power.slow5"},
                                                       {Power::Slow_10, "characters.power.slow10"},
                                                       {Power::ExtraLife, "characters.power.extraLife"}};
    for (int i = 0; i < kCharacterCount; ++i) {
        const Power power = PlayerController::PowerOfCharacter(i);
        for (const auto& [p, key] : keys)
            if (p == power) {
                EXPECT_EQ(kCharacterCatalogue[size_t(i)].powerKey, key) << "character " << i;
            }
    }
}

TEST(DruvexExtensions, ChannelsOnA255Scale) {
    // Each channel is divided by 255, so 198 becomes about 0.776 and 255 becomes exactly 1.
    EXPECT_EQ(DruvexExtensions::ReturnColorByRGBA(255, 198, 0, 255), engine::Vec4(1, 198 / 255.0f, 0, 1));
    EXPECT_EQ(DruvexExtensions::ReturnColorByRGBA(0, 0, 0, 0), engine::Vec4(0));
}

}  // namespace
}  // namespace tapway
