// The mixer back end on this machine: it opens (the dummy driver when there is no sound device)
// without an error, turns generated clips into chunks once, plays, stops and follows the
// player's volume, and reports a clip file that cannot be read.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/render/SdlAudioBackend.h"
#include "engine/scene/World.h"

namespace agente::test {
namespace {

TEST(SdlAudioBackendTest, PlaysGeneratedSoundsAndStaysSilentWithoutADevice) {
    engine::LogCapture log;
    auto backend = engine::SdlAudioBackend::Open();
    ASSERT_NE(backend, nullptr);
    engine::AudioBackend::Install(backend.get());
    {
        engine::World world;
        auto* music = world.CreateObject("Musica")->AddComponent<engine::AudioSource>();
        music->clip = engine::AudioClips::SineBeep("musica", 440, 2.0f);
        music->loop = true;
        music->Play();
        EXPECT_EQ(Mix_Playing(-1), 1);
        EXPECT_EQ(backend->ChunkCount(), 1u);

        auto beep = engine::AudioClips::SineBeep("bip", 880, 0.1f);
        music->PlayOneShot(beep, 0.5f);
        music->PlayOneShot(beep, 0.5f);
        EXPECT_EQ(backend->ChunkCount(), 2u);  // the shot's chunk is made once
        EXPECT_EQ(Mix_Playing(-1), 3);

        music->volume = 0.25f;
        backend->Update();
        int musicChannel = -1;
        for (int ch = 0; ch < 32; ++ch)
            if (Mix_Playing(ch) && Mix_Volume(ch, -1) == MIX_MAX_VOLUME / 4) musicChannel = ch;
        EXPECT_GE(musicChannel, 0) << "the music's channel did not follow its volume";
        music->mute = true;
        backend->Update();
        EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);

        music->Stop();
        EXPECT_EQ(Mix_Playing(musicChannel), 0);

        auto missing = std::make_shared<engine::AudioClip>();
        missing->name = "ausente";
        missing->path = "/nonexistent/som.ogg";
        music->clip = missing;
        music->Play();
        EXPECT_TRUE(log.Contains("[Audio] cannot load /nonexistent/som.ogg"));
    }
    engine::AudioBackend::Install(nullptr);
    backend.reset();
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace agente::test
