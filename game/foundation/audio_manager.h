#pragma once
// Every sound of the game: a pool of players shared by music and effects, the
// named sounds, and the music and effect switches kept in the preference store.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/foundation/singleton_behaviour.h"

namespace game {

class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    // Every clip of the game, set by the scene; left empty, the clips of the
    // catalogue "Audio/clips" are registered and taken.
    std::vector<engine::AudioClipPtr> AudioClipList;

    // Music channel: nothing while music is off.
    void PlayAudio(const std::string& audioName, float volume, bool loop);
    // Effect channel: nothing while effects are off.
    void PlayEffectAudio(const std::string& audioName, float volume, bool loop);
    // The clip of that name; a missing one is logged and gives nullptr.
    engine::AudioClipPtr GetClip(const std::string& clipName) const;

    void StopLogin() { StopFirst("login"); }
    void StopMain() { StopFirst("main"); }

    // Music on or off: plays or stops the main theme and stores the switch.
    void ChangeSoundStates(bool isOn);
    // Effects on or off: stores the switch and turns the heroes' attack sounds up or down.
    void ChangeSoundEffectStates(bool isOn);
    // 0 = on, 1 = off.
    int GetSoundInfo() const { return _soundIsOn; }
    int GetSoundEffectInfo() const { return _soundEffectIsOn; }

    // The battle service installs what the effect switch does to its heroes'
    // own attack-sound players (true = volume 1, false = volume 0).
    static void SetHeroAudioHandler(std::function<void(bool isOn)> handler);

    void Click() { PlayEffectAudio("click", 1.0f, false); }
    void Warning() { PlayEffectAudio("warning", 1.0f, false); }
    void Get() { PlayEffectAudio("get", 1.0f, false); }
    void Success() { PlayEffectAudio("success", 1.0f, false); }
    void Fail() { PlayEffectAudio("fail", 1.0f, false); }
    void LevelUp() { PlayEffectAudio("levelup", 1.0f, false); }
    void SkillBefore() { PlayEffectAudio("skill", 1.0f, false); }
    void Buy() { PlayEffectAudio("sunflower", 1.0f, false); }
    void Money() { PlayEffectAudio("money", 1.0f, false); }
    void Sell() { PlayEffectAudio("sell", 1.0f, false); }
    void Merge() { PlayEffectAudio("merge", 1.0f, false); }
    void Alarm() { PlayEffectAudio("alarm", 1.0f, false); }
    void Roulette() { PlayEffectAudio("turntable", 1.0f, false); }
    void PlayLogin() { PlayAudio("login", 0.8f, true); }
    void PlayMain() { PlayAudio("main", 0.8f, true); }

    const std::vector<engine::AudioSource*>& Sources() const { return _audioSourceList; }

protected:
    void OnSingletonAwake() override;

private:
    void Play(const std::string& audioName, float volume, bool loop);
    // The first player that is not playing; a new one when all are busy.
    engine::AudioSource* FreeSource();
    void StopFirst(std::string_view clipName);

    std::vector<engine::AudioSource*> _audioSourceList;
    std::unordered_map<std::string, engine::AudioClipPtr> _dic;
    int _soundIsOn = 0;
    int _soundEffectIsOn = 0;
};

}  // namespace game
