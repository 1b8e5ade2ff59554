/*
 * Passes play and volume requests to the engine's audio player after checking them against
 * switches and volumes cached from the settings store. The public methods load that cache on first
 * use, so no start-up call is needed. A volume change goes to the cache, the player and the store
 * together, while the switches are only read here once the first launch has written them. A
 * non-zero loop id marks the one loop that can still be stopped.
 */
#include "Classes/AudioHelp.h"

#include <string>

#include "engine/app/AudioPlayer.h"
#include "engine/app/Settings.h"
#include "engine/base/Log.h"

namespace {

// The keys name values already saved on devices; a changed spelling here would make a device look
// newly installed and reset its stored switches and volumes.
const char* const kLaunchedKey = "Lanched";
const char* const kEffectKey = "effect";
const char* const kMusicKey = "music";
const char* const kEffectVolumeKey = "effectVolume";
const char* const kMusicVolumeKey = "musicVolume";

std::string soundPath(const char* name) {
    return std::string("sounds/") + (name ? name : "");
}

engine::AudioPlayer* player() {
    return engine::AudioPlayer::getInstance();
}

engine::Settings* settings() {
    return engine::Settings::getInstance();
}

}  // namespace

void AudioHelp::ensureLoaded() const {
    if (!m_bLoaded) {
        // Lets the const getters trigger the first load as well.
        const_cast<AudioHelp*>(this)->loadSettings();
    }
}

void AudioHelp::loadSettings() {
    m_bLoaded = true;
    m_uLoopEffectId = 0;
    m_bAlwaysPlayEffects = false;
    engine::Settings* store = settings();
    if (!store->getBoolForKey(kLaunchedKey)) {
        store->setBoolForKey(kEffectKey, true);
        store->setBoolForKey(kMusicKey, true);
        store->setFloatForKey(kEffectVolumeKey, 1.f);
        store->setFloatForKey(kMusicVolumeKey, 1.f);
        // Written after the defaults, so the flag is not set before the values it vouches for.
        store->setBoolForKey(kLaunchedKey, true);
        store->flush();
    }
    m_bEffectOn = store->getBoolForKey(kEffectKey);
    m_bMusicOn = store->getBoolForKey(kMusicKey);
    m_fEffectVolume = store->getFloatForKey(kEffectVolumeKey);
    m_fSoundVolume = store->getFloatForKey(kMusicVolumeKey);
}

void AudioHelp::playBackgroundMusic(const char* name) {
    ensureLoaded();
    engine::AudioPlayer* audio = player();
    audio->playBackgroundMusic(soundPath(name), true);
    audio->setBackgroundMusicVolume(m_fSoundVolume);
    if (!m_bMusicOn) {
        audio->pauseBackgroundMusic();
    }
}

void AudioHelp::playEffect(const char* name) {
    ensureLoaded();
    if (!m_bEffectOn && !m_bAlwaysPlayEffects) {
        return;
    }
    engine::AudioPlayer* audio = player();
    audio->setEffectsVolume(m_fEffectVolume);
    audio->playEffect(soundPath(name), false, 1.f, 0.f, 1.f);
}

void AudioHelp::playLoofEffect(const char* name) {
    ensureLoaded();
    // Normally a loop starts only with effects on and none running, so a second request is
    // dropped. With effects always played, the request goes through and replaces the running loop.
    if (!m_bAlwaysPlayEffects && !(m_bEffectOn && m_uLoopEffectId == 0)) {
        engine::logDebug("------playLoofEffect----return");
        return;
    }
    engine::AudioPlayer* audio = player();
    // Only one loop can be stopped, so a loop that is replaced is stopped first rather than
    // left playing with nothing holding its id.
    if (m_uLoopEffectId != 0) {
        audio->stopEffect(m_uLoopEffectId);
    }
    m_uLoopEffectId = audio->playEffect(soundPath(name), true, 1.f, 0.f, 1.f);
}

void AudioHelp::stopLoofEffect() {
    ensureLoaded();
    if (m_uLoopEffectId == 0) {
        return;
    }
    player()->stopEffect(m_uLoopEffectId);
    // Zero frees the slot; otherwise playLoofEffect would go on refusing new loops.
    m_uLoopEffectId = 0;
}

void AudioHelp::setSoundVolume(float volume) {
    ensureLoaded();
    m_fSoundVolume = volume;
    player()->setBackgroundMusicVolume(volume);
    settings()->setFloatForKey(kMusicVolumeKey, volume);
    settings()->flush();
}

void AudioHelp::setEffectVolume(float volume) {
    ensureLoaded();
    m_fEffectVolume = volume;
    player()->setEffectsVolume(volume);
    settings()->setFloatForKey(kEffectVolumeKey, volume);
    settings()->flush();
}

float AudioHelp::getSoundVolume() const {
    ensureLoaded();
    return m_fSoundVolume;
}

float AudioHelp::getEffectVolume() const {
    ensureLoaded();
    return m_fEffectVolume;
}

bool AudioHelp::toggleSound() {
    // The music volume alone decides. At 0.3 both volumes go to 0, and the next call brings both
    // to 1, not back to 0.3.
    const bool audible = getSoundVolume() <= 0.f;
    const float volume = audible ? 1.f : 0.f;
    setSoundVolume(volume);
    setEffectVolume(volume);
    return audible;
}

void AudioHelp::setAudioVolumeMode(bool on) {
    ensureLoaded();
    // Not saved in the settings, so loadSettings starts with it off.
    m_bAlwaysPlayEffects = on;
}

bool AudioHelp::isEffectOn() const {
    ensureLoaded();
    return m_bEffectOn;
}

bool AudioHelp::isMusicOn() const {
    ensureLoaded();
    return m_bMusicOn;
}

unsigned int AudioHelp::getLoopEffectId() const {
    ensureLoaded();
    return m_uLoopEffectId;
}

bool AudioHelp::isAlwaysPlayEffects() const {
    ensureLoaded();
    return m_bAlwaysPlayEffects;
}
