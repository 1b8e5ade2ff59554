/*
 * Forwards the game's sound calls to a player chosen on the first of them. Each method, queries
 * and volume setters included, goes through target(), which tries once to open the SDL player and
 * from then on answers with it or, failing that, with the recording fallback. Since a const query
 * can be that first call, the state behind the choice is mutable. Once an opened player has been
 * handed over by release(), the try still counts as made, so later calls reach the fallback and
 * nothing is reopened.
 */
#include "DeferredAudioPlayer.h"

#include "engine/base/Log.h"

namespace desktop {

engine::AudioPlayer& DeferredAudioPlayer::target() const {
    if (!m_tried) {
        // Set before the open, so a failure is remembered too: a device that does not open costs
        // one attempt, not one for each sound.
        m_tried = true;
        m_player = engine::SdlAudioPlayer::open(m_silent);
        if (m_player)
            engine::log(engine::kGameLogTag, engine::LogPriority::Info, "sound: SDL driver %s",
                        m_player->getDriverName().c_str());
    }
    // Tested on each call, because release() can empty m_player between two calls.
    if (m_player)
        return *m_player;
    return m_fallback;
}

void DeferredAudioPlayer::preloadBackgroundMusic(const std::string& path) {
    target().preloadBackgroundMusic(path);
}
void DeferredAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    target().playBackgroundMusic(path, loop);
}
void DeferredAudioPlayer::stopBackgroundMusic() {
    target().stopBackgroundMusic();
}
void DeferredAudioPlayer::pauseBackgroundMusic() {
    target().pauseBackgroundMusic();
}
void DeferredAudioPlayer::resumeBackgroundMusic() {
    target().resumeBackgroundMusic();
}
bool DeferredAudioPlayer::isBackgroundMusicPlaying() const {
    return target().isBackgroundMusicPlaying();
}
float DeferredAudioPlayer::getBackgroundMusicVolume() const {
    return target().getBackgroundMusicVolume();
}
void DeferredAudioPlayer::setBackgroundMusicVolume(float volume) {
    target().setBackgroundMusicVolume(volume);
}
void DeferredAudioPlayer::preloadEffect(const std::string& path) {
    target().preloadEffect(path);
}
unsigned DeferredAudioPlayer::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                         float gain) {
    return target().playEffect(path, loop, pitch, pan, gain);
}
void DeferredAudioPlayer::stopEffect(unsigned id) {
    target().stopEffect(id);
}
void DeferredAudioPlayer::pauseEffect(unsigned id) {
    target().pauseEffect(id);
}
void DeferredAudioPlayer::resumeEffect(unsigned id) {
    target().resumeEffect(id);
}
void DeferredAudioPlayer::stopAllEffects() {
    target().stopAllEffects();
}
void DeferredAudioPlayer::pauseAllEffects() {
    target().pauseAllEffects();
}
void DeferredAudioPlayer::resumeAllEffects() {
    target().resumeAllEffects();
}
float DeferredAudioPlayer::getEffectsVolume() const {
    return target().getEffectsVolume();
}
void DeferredAudioPlayer::setEffectsVolume(float volume) {
    target().setEffectsVolume(volume);
}
void DeferredAudioPlayer::unloadEffect(const std::string& path) {
    target().unloadEffect(path);
}

}  // namespace desktop
