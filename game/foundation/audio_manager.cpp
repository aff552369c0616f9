/*
 * Plays named clips through a pool of audio sources that grows on demand. OnSingletonAwake reads
 * the two switches and fills the name index _dic, so it must run before a clip is asked for.
 * PlayAudio and PlayEffectAudio each test their own switch, then share Play, which takes an idle
 * source from FreeSource. The switches are stored inverted, 0 for on and 1 for off, in memory and
 * in the preferences alike.
 */
#include "game/foundation/audio_manager.h"

#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/sys/log.h"

namespace game {
namespace {
// A function-local static is built on first use, so a handler can be installed before an
// AudioManager exists.
std::function<void(bool)>& HeroAudioHandler() {
    static std::function<void(bool)> handler;
    return handler;
}
}  // namespace

void AudioManager::SetHeroAudioHandler(std::function<void(bool isOn)> handler) {
    HeroAudioHandler() = std::move(handler);
}

void AudioManager::OnSingletonAwake() {
    // The default 0 means on, so music and effects are both enabled until a switch is stored.
    _soundIsOn = engine::PlayerPrefs::GetInt("sound", 0);
    _soundEffectIsOn = engine::PlayerPrefs::GetInt("soundEffect", 0);
    if (AudioClipList.empty()) {
        if (auto catalogue = engine::Resources::LoadText("Audio/clips")) {
            engine::AudioClips::LoadCatalogue(*catalogue);
            AudioClipList = engine::AudioClips::All();
        } else {
            engine::Log::Error("sound catalogue Audio/clips not found");
        }
    }
    // Null entries are passed over; of two clips with one name, the later wins.
    for (const engine::AudioClipPtr& clip : AudioClipList)
        if (clip) _dic[clip->name] = clip;
}

engine::AudioClipPtr AudioManager::GetClip(const std::string& clipName) const {
    auto it = _dic.find(clipName);
    if (it == _dic.end()) {
        engine::Log::ErrorFormat("audio is not found 404 : {0}", clipName);
        return nullptr;
    }
    return it->second;
}

void AudioManager::PlayAudio(const std::string& audioName, float volume, bool loop) {
    if (_soundIsOn == 1) return;
    Play(audioName, volume, loop);
}

void AudioManager::PlayEffectAudio(const std::string& audioName, float volume, bool loop) {
    if (_soundEffectIsOn == 1) return;
    Play(audioName, volume, loop);
}

void AudioManager::Play(const std::string& audioName, float volume, bool loop) {
    engine::AudioSource* source = FreeSource();
    source->clip = GetClip(audioName);
    source->volume = volume;
    source->loop = loop;
    source->Play();
}

engine::AudioSource* AudioManager::FreeSource() {
    for (engine::AudioSource* source : _audioSourceList)
        if (!source->isPlaying()) return source;
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _audioSourceList.push_back(source);
    return source;
}

void AudioManager::StopFirst(std::string_view clipName) {
    for (engine::AudioSource* source : _audioSourceList) {
        if (source->clip && source->clip->name == clipName) {
            source->Stop();
            return;
        }
    }
}

void AudioManager::ChangeSoundStates(bool isOn) {
    // The switch must change before PlayMain runs: PlayAudio would still see the old value 1 and
    // return at once.
    _soundIsOn = isOn ? 0 : 1;
    isOn ? PlayMain() : StopMain();
    engine::PlayerPrefs::SetInt("sound", _soundIsOn);
}

void AudioManager::ChangeSoundEffectStates(bool isOn) {
    _soundEffectIsOn = isOn ? 0 : 1;
    engine::PlayerPrefs::SetInt("soundEffect", _soundEffectIsOn);
    if (HeroAudioHandler()) HeroAudioHandler()(isOn);
}

}  // namespace game
