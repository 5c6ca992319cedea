/*
 * Turns requests for effects and music into calls on one audio player, and traces them as "sound"
 * and "music" events. Each effect runs as a task that holds a place in its record's overlap count
 * while it is taken to sound. Music is a small state machine: a clip already made starts at once,
 * otherwise the record is parked in waitingMusic and Update starts it when its job is ready. Mute
 * and music on/off are read from the stored preferences on every query, so no second copy here has
 * to be kept in step.
 */
#include "game/services/SoundManager.h"

#include <cassert>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Platform.h"

namespace VarnelGames {

using engine::Engine;
using engine::Platform;

void SoundManager::Awake() { registered = engine::ClaimFirstInstance(instance, *this); }

void SoundManager::Start() {
    // The music switch is not applied here: PlayMusic refuses to start while it is off.
    if (registered) SetMute(IsMuted());
}

void SoundManager::Update() {
    // The music state isn't checked here: music paused during its wait leaves the wait too, and
    // StartMusicClip then holds it.
    if (waitingMusic && waitingMusic->making.Ready()) {
        Sound& music = *waitingMusic;
        waitingMusic = nullptr;
        StartMusicClip(music);
    }
}

// Moves a finished clip out of its job once: the job is cleared, so later calls return the stored
// clip. With neither clip nor job the result is a null pointer.
const std::shared_ptr<const engine::AudioClip>& SoundManager::MadeClip(Sound& sound) {
    if (!sound.clip && sound.making.Valid()) {
        sound.clip = sound.making.Get();
        sound.making = {};
    }
    return sound.clip;
}

engine::AudioPlayer* SoundManager::AudioSource() {
    if (!audioSource) audioSource = GetComponent<engine::AudioPlayer>();
    return audioSource.Get();
}

// Matches by address, not content, so a copy of one of the records gets the empty name.
std::string_view SoundManager::NameOf(const Sound& sound) const {
    const std::pair<const Sound*, std::string_view> named[] = {
        {&background, "background"},   {&button, "button"},     {&throwKnife, "throwKnife"},
        {&hitTarget, "hitTarget"},     {&hitCoin, "hitCoin"},   {&finishState, "finishState"},
        {&bossExplode, "bossExplode"}, {&gameOver, "gameOver"}, {&rewarded, "rewarded"},
        {&unlock, "unlock"},           {&tick, "tick"}};
    for (const auto& [record, name] : named) {
        if (record == &sound) return name;
    }
    return {};
}

// --- effects -------------------------------------------------------------------------------

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    assert(!NameOf(sound).empty() && "a play names one of the service's own sounds");
    StartTask(CRPlaySound(&sound, autoScaleVolume, maxVolumeScale));
}

engine::FrameTask SoundManager::CRPlaySound(Sound* sound, bool autoScaleVolume, float maxVolumeScale) {
    // Must come before the length is read, since a clip still in its job would count as 0 seconds
    // long.
    MadeClip(*sound);
    float length = sound->clip ? sound->clip->Length() : 0.0f;
    // The trace gives the length from the sample count, so that it reads as the clip was made.
    double tracedLength =
        sound->clip ? static_cast<double>(sound->clip->SampleCount()) / engine::AudioClip::kSampleRate : 0.0;
    Engine& e = Engine::Current();
    // A dropped play leaves before the count is raised, so it must not lower it either; it is
    // still traced, with volume 0.
    if (sound->simultaneousPlayCount >= kMostSimultaneousPlays) {
        e.Emit("sound", {{"name", std::string(NameOf(*sound))},
                         {"volume", 0.0f},
                         {"dropped", true},
                         {"length", tracedLength}});
        co_return;
    }
    // The count includes this play: with maxVolumeScale 1, the first sounds at 1, the second at
    // 0.5 and the fourth at 0.25.
    ++sound->simultaneousPlayCount;
    float volumeScale = maxVolumeScale;
    if (autoScaleVolume && sound->simultaneousPlayCount >= 1)
        volumeScale = maxVolumeScale / static_cast<float>(sound->simultaneousPlayCount);
    e.Emit("sound", {{"name", std::string(NameOf(*sound))},
                     {"volume", volumeScale},
                     {"dropped", false},
                     {"length", tracedLength}});
    if (engine::AudioPlayer* player = AudioSource()) player->PlayOneShot(sound->clip, volumeScale);
    // Frees the place before the clip ends: a 0.6 s clip holds it for 0.42 s. Without a clip the
    // wait is 0 seconds.
    co_await engine::Seconds{length * kOverlappingPart};
    --sound->simultaneousPlayCount;
}

// --- music ---------------------------------------------------------------------------------

void SoundManager::EmitMusic(const char* action) { Engine::Current().Emit("music", {{"action", action}}); }

void SoundManager::PlayMusic(Sound& music, bool loop) {
    if (IsMusicOff()) return;
    // Kept in a field because the start may come frames later, from Update.
    loopMusic = loop;
    musicState = PlayingState::Playing;
    // A newer request replaces one still waiting, so Update can't start the older music over it.
    waitingMusic = nullptr;
    if (music.clip || !music.making.Valid() || music.making.Ready()) {
        StartMusicClip(music);
    } else {
        // Silent until Update finds the clip made; the player stays as it was stopped.
        if (engine::AudioPlayer* player = AudioSource()) player->Stop();
        waitingMusic = &music;
    }
    // Traced at the request, even if the clip is still being made and nothing sounds yet.
    EmitMusic("play");
}

void SoundManager::StartMusicClip(Sound& music) {
    engine::AudioPlayer* player = AudioSource();
    if (!player) return;
    player->SetClip(MadeClip(music));
    player->SetLoop(loopMusic);
    player->Play();
    // Music paused while it waited for its clip is held at its start.
    if (musicState == PlayingState::Paused) player->Pause();
}

void SoundManager::PauseMusic() {
    // Music waiting for its clip already counts as Playing, so it can be paused and resumed before
    // it is heard.
    if (musicState != PlayingState::Playing) return;
    if (engine::AudioPlayer* player = AudioSource()) player->Pause();
    musicState = PlayingState::Paused;
    EmitMusic("pause");
}

void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    if (engine::AudioPlayer* player = AudioSource()) player->Resume();
    musicState = PlayingState::Playing;
    EmitMusic("resume");
}

void SoundManager::StopMusic() {
    // Without this, Update would start the waiting music after the stop.
    waitingMusic = nullptr;
    if (engine::AudioPlayer* player = AudioSource()) player->Stop();
    PlayingState before = musicState;
    musicState = PlayingState::Stopped;
    if (before != PlayingState::Stopped) EmitMusic("stop");
}

// --- switches ------------------------------------------------------------------------------

bool SoundManager::IsMuted() const { return Platform::Prefs().GetInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }

bool SoundManager::IsMusicOff() const {
    // With nothing stored the music is on, and only the stored value MUSIC_OFF turns it off.
    return Platform::Prefs().GetInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF;
}

void SoundManager::ToggleMute() {
    bool muted = !IsMuted();
    Platform::Prefs().SetInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
    if (MuteStatusChanged.HasSubscribers()) MuteStatusChanged.Raise(muted);
    // The handlers hear of the change before the player goes quiet or sounds again.
    SetMute(muted);
}

void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        Platform::Prefs().SetInt(MUSIC_PREF_KEY, MUSIC_ON);
        // Turning the music on never starts music that was stopped; the next PlayMusic does.
        if (musicState == PlayingState::Paused) ResumeMusic();
        if (MusicStatusChanged.HasSubscribers()) MusicStatusChanged.Raise(true);
    } else {
        // Stored before the handlers run, so a PlayMusic called from one of them already obeys the
        // new setting.
        Platform::Prefs().SetInt(MUSIC_PREF_KEY, MUSIC_OFF);
        if (musicState == PlayingState::Playing) PauseMusic();
        if (MusicStatusChanged.HasSubscribers()) MusicStatusChanged.Raise(false);
    }
}

void SoundManager::SetMute(bool isMuted) {
    if (engine::AudioPlayer* player = AudioSource()) player->SetMute(isMuted);
}

}  // namespace VarnelGames
