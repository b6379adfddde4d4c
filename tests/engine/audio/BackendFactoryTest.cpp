/*
 * Checks which backend CreateAudioBackend() hands out for given options and what it logs while
 * doing so. The fixture catches log lines through a listener for the length of a test, and the
 * tests compare the backend's name with the number of warnings caught. A request for silence logs
 * nothing, while a device that cannot be opened costs one warning and yields a silent backend that
 * still runs its sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"

namespace {

struct Captured {
    engine::log::Level level;
    std::string text;
};

class BackendFactory : public testing::Test {
  protected:
    void SetUp() override {
        engine::log::SetEchoToStderr(false);
        // The listener keeps no state of its own, so the fixture comes in as the self pointer. The
        // text arrives as a view and is copied into a string to outlast the call.
        engine::log::SetListener(
            [](engine::log::Level level, std::string_view text, void* self) {
                static_cast<BackendFactory*>(self)->lines.push_back({level, std::string(text)});
            },
            this);
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it must be removed before the fixture
        // is destroyed.
        engine::log::SetListener(nullptr, nullptr);
        engine::log::SetEchoToStderr(true);
    }
    int Warnings() const {
        int n = 0;
        for (const Captured& c : lines) n += c.level == engine::log::Level::Warning;
        return n;
    }
    std::vector<Captured> lines;
};

TEST_F(BackendFactory, SilentWhenAskedWithoutAWord) {
    auto backend = engine::CreateAudioBackend({engine::AudioBackendKind::Silent, ""});
    EXPECT_EQ(backend->name(), "silent");
    EXPECT_FALSE(backend->audible());
    EXPECT_TRUE(lines.empty());
}

TEST_F(BackendFactory, OpenALOnTheDefaultDevice) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    auto backend = engine::CreateAudioBackend();
    ASSERT_EQ(backend->name(), "openal");
    EXPECT_TRUE(backend->audible());
    // The cast relies on the ASSERT above, which ends the test if another backend was chosen.
    EXPECT_FALSE(static_cast<engine::OpenALBackend&>(*backend).deviceName().empty());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(BackendFactory, AMissingDeviceMeansOneWarningAndAMutedGame) {
    auto backend = engine::CreateAudioBackend({engine::AudioBackendKind::OpenAL, "Tapway Missing Device"});
    EXPECT_EQ(backend->name(), "silent");
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(lines.back().text.find("muted"), std::string::npos) << lines.back().text;

    // The game goes on as usual; nothing more is logged.
    const engine::SourceHandle s = backend->CreateSource();
    // 2205 samples at 22050 Hz last 0.1 s. The ten updates below add up to 0.167 s, enough for the
    // clip and the one-shot to end.
    backend->SetClip(s, engine::AudioClip::FromSamples("c", std::vector<float>(2205, 0.1f), 1, 22050));
    backend->Play(s);
    backend->PlayOneShot(s, backend->clip(s));
    EXPECT_TRUE(backend->IsPlaying(s));
    for (int i = 0; i < 10; ++i) backend->Update(1.0f / 60.0f);
    EXPECT_FALSE(backend->IsPlaying(s));
    EXPECT_EQ(Warnings(), 1);
}

}  // namespace
