// An audio player that plays nothing and remembers every call, for tests and silent runs.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/app/AudioPlayer.h"

namespace engine {

class RecordingAudioPlayer : public AudioPlayer {
public:
    enum class Call {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        PauseEffect,
        ResumeEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
        UnloadEffect,
    };

    struct Record {
        Call call = Call::PlayMusic;
        std::string path;  // music or effect file, where the call names one
        bool loop = false;
        float pitch = 1.f;
        float pan = 0.f;
        float gain = 1.f;
        unsigned id = 0;  // the effect id returned or addressed
        float volume = 0.f;
    };

    RecordingAudioPlayer() = default;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    // Started and neither stopped nor paused.
    bool isBackgroundMusicPlaying() const override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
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
    float getEffectsVolume() const override { return m_effectsVolume; }
    void setEffectsVolume(float volume) override;
    void unloadEffect(const std::string& path) override;

    const std::vector<Record>& getRecords() const { return m_records; }
    std::vector<Record> recordsOf(Call call) const;
    // Forgets the records and returns to the state of a new player (ids keep counting up).
    void clear();

    const std::string& getMusicPath() const { return m_musicPath; }
    bool isMusicLooping() const { return m_musicLooping; }
    bool isMusicPaused() const { return m_musicPaused; }
    // Looping effects that have not been stopped; one-shot effects are never counted.
    const std::set<unsigned>& getLoopingEffects() const { return m_loopingEffects; }

private:
    Record& record(Call call, const std::string& path = std::string()) {
        m_records.push_back(Record());
        m_records.back().call = call;
        m_records.back().path = path;
        return m_records.back();
    }

    std::vector<Record> m_records;
    std::string m_musicPath;
    bool m_musicStarted = false;
    bool m_musicLooping = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
    // Ids start at one so that zero can mean "no effect".
    unsigned m_nextEffectId = 1;
    std::set<unsigned> m_loopingEffects;
};

}  // namespace engine
