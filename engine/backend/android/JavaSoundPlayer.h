// The engine's audio player over the Java audio object (com.common.android.engine.SoundPlayer),
// which plays the packed assets by their content path. Volumes are kept here as well, so that
// the game reads back what it set without asking Java.
#pragma once

#include "engine/app/AudioPlayer.h"
#include "engine/backend/android/JavaBridge.h"

namespace engine::android {

class JavaSoundPlayer : public AudioPlayer {
public:
    static constexpr const char* kJavaClass = "com/common/android/engine/SoundPlayer";
    enum Method {
        kPreloadMusic,
        kPlayMusic,
        kStopMusic,
        kPauseMusic,
        kResumeMusic,
        kIsMusicPlaying,
        kSetMusicVolume,
        kPreloadEffect,
        kPlayEffect,
        kStopEffect,
        kPauseEffect,
        kResumeEffect,
        kStopAllEffects,
        kPauseAllEffects,
        kResumeAllEffects,
        kSetEffectsVolume,
        kUnloadEffect,
        kMethodCount
    };
    static std::vector<JavaMethod> javaMethods();

    JavaSoundPlayer();
    bool bind(JNIEnv* env, jobject player) { return m_player.bind(env, player); }
    bool isBound() const { return m_player.isBound(); }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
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

private:
    // The environment when the object is bound; null otherwise.
    JNIEnv* env() const;
    void call(Method method) const;
    void callWithPath(Method method, const std::string& path) const;
    void callWithId(Method method, unsigned id) const;
    void callWithVolume(Method method, float volume) const;

    BoundJavaObject m_player;
    float m_musicVolume = 1.f;
    float m_effectsVolume = 1.f;
};

}  // namespace engine::android
