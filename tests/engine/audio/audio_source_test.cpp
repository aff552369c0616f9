/*
 * Drives audio sources through simulated time and checks both their state and what they tell the
 * backend. The fixture starts each test from an empty world, a recording backend and two clips,
 * "click" of 0.25 s and "main" of 1 s. A test makes a source, starts it, advances the world in
 * fixed steps, then compares the recorded calls, in order, with the full list it expects. Sources
 * move on only when the world steps, so no test waits in real time.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/sys/log.h"

using namespace engine;

namespace {

// An eighth of a second is exact in binary floating point, so summed steps hit clip lengths
// exactly: 8 steps for "main", 2 for "click".
constexpr float kStep = 0.125f;

// Writes down what the sources tell the backend.
class RecordingBackend : public AudioBackend {
public:
    std::vector<std::string> calls;
    void OnPlay(const AudioSource& s, const AudioClip& clip) override {
        calls.push_back(Name(s) + " play " + clip.name);
    }
    void OnStop(const AudioSource& s) override { calls.push_back(Name(s) + " stop"); }
    void OnPause(const AudioSource& s) override { calls.push_back(Name(s) + " pause"); }
    void OnUnPause(const AudioSource& s) override { calls.push_back(Name(s) + " unpause"); }
    // Logs the volume after mute and scaling, so a muted source shows up as "volume 0".
    void OnChange(const AudioSource& s) override {
        calls.push_back(Name(s) + " volume " + FloatText(s.effectiveVolume()));
    }
    void OnPlayOneShot(const AudioSource& s, const AudioClip& clip, float volume) override {
        calls.push_back(Name(s) + " oneshot " + clip.name + " " + FloatText(volume));
    }

private:
    // Calls are told apart by object name alone, so a test with two sources must name them
    // differently.
    static std::string Name(const AudioSource& s) { return s.gameObject()->name(); }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Audio::Reset();
        AudioClips::Clear();
        backend_ = std::make_shared<RecordingBackend>();
        Audio::SetBackend(backend_);
        AudioClips::Register("click", 0.25f);
        AudioClips::Register("main", 1.f);
    }
    void TearDown() override {
        World::Reset();
        Audio::Reset();
        AudioClips::Clear();
    }

    // The clip is assigned after AddComponent has returned, so the source wakes without one and
    // stays silent until the test calls Play. The clip name must be registered already, or the
    // source is left with none.
    static AudioSource* Source(const std::string& name, const std::string& clip,
                               bool loop = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = AudioClips::Find(clip);
        s->loop = loop;
        return s;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Step(kStep);
    }

    // Shared with Audio; the fixture keeps its own reference so that tests can read the calls.
    std::shared_ptr<RecordingBackend> backend_;
};

}  // namespace

TEST_F(AudioTest, SourcePlaysForItsClipLengthInRealTime) {
    auto* s = Source("fx", "main");
    s->Play();
    Time::timeScale = 0.f;  // a paused game does not hold sounds back
    // Seven steps give 0.875 s, still inside the 1 s clip. The eighth reaches 1 s, which ends the
    // sound and rewinds its time to 0.
    Steps(7);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.875f);
    Steps(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{"fx play main", "fx stop"}));
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingUntilStopped) {
    auto* s = Source("music", "main", true);
    s->Play();
    // 20 steps are 2.5 s, so the 1 s clip wraps twice and stands at 0.5 s. Wrapping reports
    // nothing to the backend.
    Steps(20);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{"music play main", "music stop"}));
}

TEST_F(AudioTest, MutedSourceGoesOnPlayingSilently) {
    auto* s = Source("hero", "main");
    s->Play();
    s->mute = true;
    Steps(4);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.f);
    // Both fields change before the next step, yet one "volume 0.5" is expected, with no "volume
    // 1" between: changes are picked up by the step, not by the assignment.
    s->mute = false;
    s->volume = 0.5f;
    Steps(4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{"hero play main", "hero volume 0",
                                                         "hero volume 0.5", "hero stop"}));
}

TEST_F(AudioTest, PauseHoldsTheTimeAndListenerPauseHoldsEverySource) {
    auto* s = Source("fx", "main");
    s->Play();
    // Two steps bring the time to 0.25 s, and it must stay there through both pauses. The six
    // steps at the end add the missing 0.75 s.
    Steps(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Steps(10);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    Audio::SetPaused(true);
    Steps(10);
    // Unlike the source's own Pause, a listener pause leaves isPlaying true although the time
    // stands still.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    Audio::SetPaused(false);
    Steps(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipPlaysNothing) {
    auto* s = Source("fx", "click");
    s->Play();
    s->clip = nullptr;  // as a pool player whose clip was not found
    // Play with no clip still ends the sound that was running, hence "fx stop" without a second
    // play.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{"fx play click", "fx stop"}));
}

TEST_F(AudioTest, ChangingTheClipOfAPlayingSourceStopsIt) {
    auto* s = Source("fx", "main");
    s->Play();
    s->clip = AudioClips::Find("click");
    // One step is 0.125 s, shorter than either clip, so only the change of clip can have stopped
    // the source.
    Steps(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotSoundsOverTheClipAndKeepsTheSourceBusy) {
    auto* s = Source("fx", "main");
    s->volume = 0.5f;
    // The backend gets the product of both volumes, 0.5 * 0.5 = 0.25. Two steps then cover the
    // 0.25 s click, and its end is reported as a stop even though Play was never called.
    s->PlayOneShot(AudioClips::Find("click"), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    Steps(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{"fx oneshot click 0.25", "fx stop"}));
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsIt) {
    auto* a = Source("a", "main", true);
    auto* b = Source("b", "main", true);
    a->Play();
    b->Play();
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    GameObject::Destroy(b->gameObject());
    // Deactivation stopped a at once, but destruction takes effect during a step, so b's stop
    // comes second.
    Steps(1);
    EXPECT_EQ(backend_->calls,
              (std::vector<std::string>{"a play main", "b play main", "a stop", "b stop"}));
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    AudioSource* s;
    {
        // Awake waits until the scope closes, by which time the clip is set and can start by
        // itself.
        BuildScope scope;
        s = GameObject::Create("bgm")->AddComponent<AudioSource>();
        s->clip = AudioClips::Find("main");
    }
    EXPECT_TRUE(s->isPlaying());
    auto* idle = GameObject::Create("pool")->AddComponent<AudioSource>();
    EXPECT_FALSE(idle->isPlaying()) << "a player made without a clip waits";
}

TEST_F(AudioTest, UnknownClipIsLoggedAndLeavesNoClip) {
    ScopedLogCapture log;
    auto* s = Source("fx", "click");
    EXPECT_EQ(AudioClips::Find("boom"), nullptr);
    EXPECT_FALSE(s->SetClip("boom"));
    EXPECT_TRUE(log->ContainsError("boom"));
    // A failed SetClip clears the "click" the source had before instead of keeping it.
    EXPECT_EQ(s->clip, nullptr);
    s->PlayOneShot(nullptr);
    EXPECT_EQ(log->ErrorCount(), 2u);
    EXPECT_TRUE(s->SetClip("click"));
    EXPECT_EQ(s->clipName(), "click");
}

TEST_F(AudioTest, CatalogueRegistersValidEntriesAndSkipsBadOnes) {
    ScopedLogCapture log;
    EXPECT_TRUE(AudioClips::LoadCatalogue(
        R"([{"name": "login", "length": 12.5, "file": "Sound/login"}, {"name": "get", "length": 0.4}])"));
    auto login = AudioClips::Find("login");
    ASSERT_NE(login, nullptr);
    EXPECT_FLOAT_EQ(login->length, 12.5f);
    EXPECT_EQ(login->file, "Sound/login");
    EXPECT_NE(AudioClips::Find("get"), nullptr);

    // Four of the five entries are bad: no name, no length, a length that is text, and a bare
    // number. Each logs one error and the result is false, but "ok" is still registered.
    EXPECT_FALSE(AudioClips::LoadCatalogue(
        R"([{"length": 1}, {"name": "a"}, {"name": "b", "length": "x"}, 3, {"name": "ok", "length": 1}])"));
    EXPECT_EQ(log->ErrorCount(), 4u);
    EXPECT_EQ(AudioClips::Find("a"), nullptr);
    EXPECT_EQ(AudioClips::Find("b"), nullptr);
    EXPECT_NE(AudioClips::Find("ok"), nullptr);

    // A root that is not an array and text that does not parse add one error each, making six.
    EXPECT_FALSE(AudioClips::LoadCatalogue(R"({"name": "x"})"));
    EXPECT_FALSE(AudioClips::LoadCatalogue("[{"));
    EXPECT_EQ(log->ErrorCount(), 6u);
}

TEST_F(AudioTest, ReRegisteringAClipKeepsPlayingSourcesOnTheirRecord) {
    auto* s = Source("fx", "main");
    s->Play();
    AudioClips::Register("main", 0.25f);
    EXPECT_FLOAT_EQ(AudioClips::Find("main")->length, 0.25f);
    AudioClips::Clear();
    // Four steps are 0.5 s, past the new 0.25 s length but short of the old 1 s, so the two
    // records can be told apart.
    Steps(4);
    EXPECT_TRUE(s->isPlaying()) << "the source keeps the 1 s record it started";
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndReported) {
    // Starts outside the volume range, so a match proves that the callback wrote it.
    float heard = -1;
    struct Listener : AudioBackend {
        float* heard;
        void OnListener(float volume, bool) override { *heard = volume; }
    };
    auto l = std::make_shared<Listener>();
    l->heard = &heard;
    Audio::SetBackend(l);
    Audio::SetVolume(3.f);
    EXPECT_FLOAT_EQ(Audio::Volume(), 1.f);
    EXPECT_FLOAT_EQ(heard, 1.f);
    Audio::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(heard, 0.25f);
    Audio::SetBackend(nullptr);
    Audio::SetVolume(0.5f);  // the silent backend takes it
    EXPECT_FLOAT_EQ(heard, 0.25f);
}
