/*
 * Commands change flags and swap sounds under lock_; MixInto later turns the flags into a target
 * gain of 0 or 1, which MixSound approaches sample by sample. A voice is found by its owner
 * pointer, and a null owner marks a free one. Each voice can carry two sounds, the current one and
 * the one it replaced, so a change of clip overlaps instead of cutting.
 */
#include "audio/sdl/MainVoices.h"

#include <algorithm>

namespace engine::detail {

MainVoices::MainVoices(int count) : voices_(static_cast<size_t>(std::max(count, 0))) {}

MainVoices::Voice* MainVoices::Find(const void* owner) {
    for (Voice& v : voices_) {
        if (v.owner == owner) return &v;
    }
    return nullptr;
}

void MainVoices::End(Sound& sound) {
    if (!sound.done) sound.ending = true;
}

bool MainVoices::Play(const void* owner, std::shared_ptr<const AudioClip> clip, bool loop, bool mute) {
    std::lock_guard guard(lock_);
    Voice* v = Find(owner);
    // The owner's own voice is tried first, so a player never holds two.
    if (!v) v = Find(nullptr);
    if (!v) return false;
    v->owner = owner;
    // What sounds still fades out under the new clip; an older fade is cut where it is, and at
    // most a few milliseconds into it.
    if (!v->now.done && v->now.gain > 0.0f) {
        v->leaving = std::move(v->now);
        v->leaving.ending = true;
    }
    // A fresh Sound is done and at gain 0, so a null or empty clip leaves the voice owned but
    // silent, and Play still returns true.
    v->now = Sound{};
    if (clip && clip->SampleCount() > 0) {
        v->now.clip = std::move(clip);
        v->now.loop = loop;
        v->now.done = false;
    }
    v->paused = false;
    v->mute = mute;
    return true;
}

void MainVoices::Pause(const void* owner) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(owner)) v->paused = true;
}

void MainVoices::Resume(const void* owner) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(owner)) v->paused = false;
}

void MainVoices::Stop(const void* owner) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(owner)) {
        // The owner keeps the voice after a stop; Release is what frees it.
        End(v->now);
        v->paused = false;
    }
}

void MainVoices::SetMute(const void* owner, bool mute) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(owner)) v->mute = mute;
}

void MainVoices::Release(const void* owner) {
    std::lock_guard guard(lock_);
    if (Voice* v = Find(owner)) {
        End(v->now);
        // Free at once, even in mid-fade: MixInto also mixes voices without an owner, and Play
        // moves a sound still heard to leaving.
        v->owner = nullptr;
        v->paused = false;
    }
}

void MainVoices::HoldAll(bool held) {
    std::lock_guard guard(lock_);
    held_ = held;
}

void MainVoices::MixSound(Sound& sound, bool silent, int16_t* out, int count) {
    if (sound.done || !sound.clip) return;
    const float step = 1.0f / kFadeSamples;
    const float target = (silent || sound.ending) ? 0.0f : 1.0f;
    std::span<const int16_t> s = sound.clip->Samples();
    for (int i = 0; i < count; ++i) {
        if (sound.gain < target) {
            // The clamp lands exactly on the target; overshooting would leave the gain stepping to
            // and fro around it.
            sound.gain = std::min(target, sound.gain + step);
        } else if (sound.gain > target) {
            sound.gain = std::max(target, sound.gain - step);
        }
        if (sound.gain <= 0.0f && target <= 0.0f) {
            // Faded out: a paused clip waits here, on the sample after the last one heard.
            if (sound.ending) sound.done = true;
            return;
        }
        if (sound.position >= s.size()) {
            if (!sound.loop) {
                sound.done = true;
                return;
            }
            // Play admits only clips with samples, so index 0 exists after the wrap.
            sound.position = 0;
        }
        // Summed as int: 30000 + 10000 is clamped to 32767 instead of wrapping negative.
        const int mixed = out[i] + static_cast<int>(static_cast<float>(s[sound.position++]) * sound.gain);
        out[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
    }
}

void MainVoices::MixInto(int16_t* out, int count) {
    std::lock_guard guard(lock_);
    for (Voice& v : voices_) {
        // Hold, pause and mute act alike here: once faded out, the clip's position stands still.
        const bool silent = held_ || v.paused || v.mute;
        MixSound(v.leaving, silent, out, count);
        MixSound(v.now, silent, out, count);
    }
}

}  // namespace engine::detail
