// The audio player of the desktop: music and effects through SDL2_mixer. Where no sound device
// can be opened it runs on SDL's dummy driver, so the game behaves the same without sound.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AudioPlayer.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioPlayer : public AudioPlayer {
public:
    // Opens the sound device (the dummy driver straight away with `silent`); nullptr with a log
    // line when not even the dummy driver opens.
    static std::unique_ptr<SdlAudioPlayer> open(bool silent);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    // The SDL audio driver in use ("dummy" without a device).
    const std::string& getDriverName() const { return m_driver; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    // Pitch is not supported by the mixer and is ignored; pan -1 (left) .. 1 (right).
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    float getEffectsVolume() const override { return m_effectsVolume; }
    void setEffectsVolume(float volume) override;
    void unloadEffect(const std::string& path) override;

    // True while the effect with this id is still sounding (or paused).
    bool isEffectPlaying(unsigned id) const;

private:
    struct Channel {
        unsigned id = 0;
        float gain = 1.f;
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudioPlayer() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    // The channel still playing the effect with this id, or -1.
    int channelOf(unsigned id) const;
    // A channel that is not playing, allocating more when all are busy; -1 when none is left.
    int freeChannel();
    void applyChannelVolume(int channel);

    std::string m_driver;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<Channel> m_channels;
    Mix_Music* m_music = nullptr;
    // The music file's bytes, which the mixer reads while m_music lives.
    std::vector<uint8_t> m_musicBytes;
    std::string m_musicPath;
    bool m_musicPaused = false;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
    // Ids start at one so that zero can mean "nothing played".
    unsigned m_nextId = 1;
    bool m_pitchNoted = false;
};

}  // namespace engine
