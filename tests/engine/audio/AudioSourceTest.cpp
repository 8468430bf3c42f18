// Audio players observed headless, what the back end hears, and generated beeps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Checks audio players without any sound device: a back end that turns each call into a short text
// line takes the place of a real one, and the tests compare the whole list in order. The fixture
// installs it before each test; stepping the world by hand then advances playback, so clip ends
// and loops depend on the step lengths and not on real time. The last test needs neither, as it
// examines the samples of a generated beep directly.
class RecordingBackend : public AudioBackend {
public:
    std::vector<std::string> calls;
    void Play(const AudioSource& s) override { calls.push_back("play " + s.clip->name); }
    void Stop(const AudioSource&) override { calls.push_back("stop"); }
    void Pause(const AudioSource&) override { calls.push_back("pause"); }
    void UnPause(const AudioSource&) override { calls.push_back("unpause"); }
    void PlayOneShot(const AudioSource&, const AudioClip& c, float v) override {
        calls.push_back("shot " + c.name + " " + std::to_string(int(v * 100)));
    }
    void SourceGone(const AudioSource&) override { calls.push_back("gone"); }
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioBackend::Install(&backend); }
    // Runs before the fixture's members are destroyed, so the installed pointer never outlives the
    // back end it points to.
    void TearDown() override { AudioBackend::Install(nullptr); }
    RecordingBackend backend;
    World world;
};

TEST_F(AudioSourceTest, PlayOnAwakeSetAfterCreationPlaysOnTheFirstFrame) {
    auto music = std::make_shared<AudioClip>(AudioClip{"musica", "music.ogg", {}});
    GameObject* o = world.CreateObject("BackgroundMusic");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = music;
    source->loop = true;
    source->playOnAwake = true;
    // Adding the component does not start it, which leaves time to set the clip and flags; the
    // first step does. The second step must not start it again, hence a play count of 1.
    EXPECT_FALSE(source->IsPlaying());
    world.Step(0.02);
    EXPECT_TRUE(source->IsPlaying());
    world.Step(0.02);
    EXPECT_EQ(source->PlayCount(), 1);

    o->SetActive(false);  // hidden: it stops
    EXPECT_FALSE(source->IsPlaying());
    o->SetActive(true);  // shown again: it plays again
    EXPECT_TRUE(source->IsPlaying());
    world.Destroy(o);
    // Destroying a playing source reports its stop first and then that it is gone.
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"play musica", "stop", "play musica", "stop", "gone"}));
}

TEST_F(AudioSourceTest, ClipsOfKnownLengthEndUnlessLooping) {
    auto beep = AudioClips::SineBeep("bip", 880, 0.1f);
    auto* source = world.CreateObject("Sfx")->AddComponent<AudioSource>();
    // The recorder reads the clip's name on a play, so this call must end before it reaches the
    // back end; the list at the end has no entry for it.
    source->Play();  // no clip: nothing
    EXPECT_FALSE(source->IsPlaying());
    source->clip = beep;
    source->Play();
    world.Step(0.05);
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    world.Step(0.2);  // paused time does not count
    EXPECT_TRUE(source->IsPaused());
    source->UnPause();
    // Played time is now 0.05 + 0.06 = 0.11 s, past the clip's 0.1 s; had the 0.2 s pause counted,
    // the clip would have ended earlier. The natural end reaches the back end as a "stop".
    world.Step(0.06);
    EXPECT_FALSE(source->IsPlaying());

    source->loop = true;
    source->Play();
    // Half a second is five lengths of the clip: the position wraps back below 0.1 and the wraps
    // add no calls to the list.
    for (int i = 0; i < 10; ++i) world.Step(0.05);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->PlaybackTime(), 0.1f);
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"play bip", "pause", "unpause", "stop", "play bip"}));
}

TEST_F(AudioSourceTest, OneShotsAreCountedAndReported) {
    auto ding = AudioClips::SineBeep("ding", 1200, 0.05f);
    auto* source = world.CreateObject("Sfx")->AddComponent<AudioSource>();
    source->PlayOneShot(ding, 0.5f);
    source->PlayOneShot(ding);
    // A null clip is neither counted nor passed on, so the count stays at 2 and the last one-shot
    // is still the ding.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->OneShotCount(), 2);
    EXPECT_EQ(source->LastOneShot(), ding);
    EXPECT_EQ(source->LastOneShotVolume(), 1.0f);
    // Taking the count also resets it, so the same one-shots are not handed out twice.
    EXPECT_EQ(source->TakeOneShots(), 2);
    EXPECT_EQ(source->OneShotCount(), 0);
    EXPECT_FALSE(source->IsPlaying());  // one-shots do not make the player "playing"
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"shot ding 50", "shot ding 100"}));
}

TEST(AudioClipsTest, SineBeepHasItsFrequencyLengthAndSoftEdges) {
    auto clip = AudioClips::SineBeep("la", 440, 0.5f, 0.8f);
    ASSERT_EQ(clip->samples.size(), size_t(AudioClip::kSampleRate / 2));
    EXPECT_FLOAT_EQ(clip->LengthSeconds(), 0.5f);
    EXPECT_EQ(clip->samples.front(), 0.0f);
    EXPECT_NEAR(clip->samples.back(), 0.0f, 1e-6f);
    float peak = 0;
    int upward = 0;
    for (size_t i = 1; i < clip->samples.size(); ++i) {
        peak = std::max(peak, std::fabs(clip->samples[i]));
        // A step from below zero to zero or above happens once a cycle, which makes the count a
        // measure of the frequency: 440 × 0.5 s = 220, give or take one at the edges.
        if (clip->samples[i - 1] < 0 && clip->samples[i] >= 0) ++upward;
    }
    EXPECT_NEAR(peak, 0.8f, 1e-3f);
    EXPECT_NEAR(upward, 220, 1);  // 440 cycles a second for half a second
    EXPECT_TRUE(AudioClips::SineBeep("none", 440, 0)->samples.empty());
}

}  // namespace
