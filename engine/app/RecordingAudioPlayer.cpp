/*
 * Turns audio requests into entries in a list and keeps a small model of what would be sounding,
 * without making a sound. Queries such as isBackgroundMusicPlaying() answer from that model, while
 * recordsOf() picks entries out of the list. record() returns a reference into the vector, so an
 * entry has to be filled in before the next request, which may move the storage.
 */
#include "engine/app/RecordingAudioPlayer.h"

#include "engine/base/Math.h"

namespace engine {

void RecordingAudioPlayer::preloadBackgroundMusic(const std::string& path) {
    record(Call::PreloadMusic, path);
}

void RecordingAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    Record& entry = record(Call::PlayMusic, path);
    entry.loop = loop;
    m_musicPath = path;
    m_musicStarted = true;
    m_musicLooping = loop;
    m_musicPaused = false;
}

// The path and the loop flag outlive a stop. A resume after it is recorded but starts nothing, as
// m_musicStarted stays false.
void RecordingAudioPlayer::stopBackgroundMusic() {
    record(Call::StopMusic);
    m_musicStarted = false;
    m_musicPaused = false;
}

void RecordingAudioPlayer::pauseBackgroundMusic() {
    record(Call::PauseMusic);
    // Without this check a pause before any music would make isMusicPaused() true.
    if (m_musicStarted)
        m_musicPaused = true;
}

void RecordingAudioPlayer::resumeBackgroundMusic() {
    record(Call::ResumeMusic);
    m_musicPaused = false;
}

bool RecordingAudioPlayer::isBackgroundMusicPlaying() const {
    return m_musicStarted && !m_musicPaused;
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float volume) {
    Record& entry = record(Call::SetMusicVolume);
    // The record keeps the volume as asked and the member the clamped one: 1.5 is recorded as 1.5
    // but read back as 1.
    entry.volume = volume;
    m_musicVolume = clampf(volume, 0.f, 1.f);
}

void RecordingAudioPlayer::preloadEffect(const std::string& path) {
    record(Call::PreloadEffect, path);
}

unsigned RecordingAudioPlayer::playEffect(const std::string& path, bool loop, float pitch,
                                          float pan, float gain) {
    const unsigned id = m_nextEffectId++;
    // After the largest unsigned value the counter wraps to 0, which is skipped because it means
    // "no effect".
    if (m_nextEffectId == 0)
        m_nextEffectId = 1;
    Record& entry = record(Call::PlayEffect, path);
    entry.loop = loop;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    entry.id = id;
    if (loop)
        m_loopingEffects.insert(id);
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned id) {
    Record& entry = record(Call::StopEffect);
    entry.id = id;
    // For a one-shot or unknown id this erases nothing; the call is still recorded.
    m_loopingEffects.erase(id);
}

void RecordingAudioPlayer::pauseEffect(unsigned id) {
    Record& entry = record(Call::PauseEffect);
    entry.id = id;
}

void RecordingAudioPlayer::resumeEffect(unsigned id) {
    Record& entry = record(Call::ResumeEffect);
    entry.id = id;
}

void RecordingAudioPlayer::stopAllEffects() {
    record(Call::StopAllEffects);
    m_loopingEffects.clear();
}

void RecordingAudioPlayer::pauseAllEffects() {
    record(Call::PauseAllEffects);
}

void RecordingAudioPlayer::resumeAllEffects() {
    record(Call::ResumeAllEffects);
}

void RecordingAudioPlayer::setEffectsVolume(float volume) {
    Record& entry = record(Call::SetEffectsVolume);
    entry.volume = volume;
    m_effectsVolume = clampf(volume, 0.f, 1.f);
}

void RecordingAudioPlayer::unloadEffect(const std::string& path) {
    record(Call::UnloadEffect, path);
}

// Returns copies in call order, so they stay valid after clear().
std::vector<RecordingAudioPlayer::Record> RecordingAudioPlayer::recordsOf(Call call) const {
    std::vector<Record> matching;
    for (const Record& entry : m_records) {
        if (entry.call == call)
            matching.push_back(entry);
    }
    return matching;
}

void RecordingAudioPlayer::clear() {
    m_records.clear();
    m_musicPath.clear();
    m_musicStarted = false;
    m_musicLooping = false;
    m_musicPaused = false;
    m_musicVolume = 1.f;
    m_effectsVolume = 1.f;
    m_loopingEffects.clear();
}

}  // namespace engine
