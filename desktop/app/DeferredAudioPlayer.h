// The sound of a headless run, opened on the game's first call to it rather than before the
// first frame: the mixer and its decoders' libraries take longer to load than the rest of the
// start-up's own work, and a run that never makes a sound never loads them. Where the device
// does not open, the calls go to a silent recording player, as they would with no back end.
#pragma once

#include <memory>
#include <string>

#include "engine/app/AudioPlayer.h"
#include "engine/app/RecordingAudioPlayer.h"
#include "engine/backend/sdl/SdlAudioPlayer.h"

namespace desktop {

class DeferredAudioPlayer : public engine::AudioPlayer {
public:
    // `silent` as for SdlAudioPlayer::open.
    explicit DeferredAudioPlayer(bool silent) : m_silent(silent) {}

    // The player opened so far (nullptr before the first call or when it did not open);
    // release() hands it over.
    engine::SdlAudioPlayer* opened() const { return m_player.get(); }
    std::unique_ptr<engine::SdlAudioPlayer> release() { return std::move(m_player); }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override;
    void setBackgroundMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    float getEffectsVolume() const override;
    void setEffectsVolume(float volume) override;
    void unloadEffect(const std::string& path) override;

private:
    engine::AudioPlayer& target() const;

    bool m_silent;
    mutable bool m_tried = false;
    mutable std::unique_ptr<engine::SdlAudioPlayer> m_player;
    mutable engine::RecordingAudioPlayer m_fallback;
};

}  // namespace desktop
