// The one place the screens play music and sound effects through: file names are taken from
// the sound folder, one looping effect is kept at a time, and the switches and volumes live in
// the settings store so that muting survives a restart.
#pragma once

#include "SingleTon.h"

class AudioHelp : public SingleTon<AudioHelp> {
public:
    // The music file "sounds/<name>", looping, at the stored music volume; paused at once when
    // music is switched off.
    void playBackgroundMusic(const char* name);
    // "sounds/<name>" once at the stored effect volume, when effects are on or always played.
    void playEffect(const char* name);
    // Starts "sounds/<name>" looping and keeps it as the current loop.
    void playLoofEffect(const char* name);
    // Stops the current loop, if there is one.
    void stopLoofEffect();

    void setSoundVolume(float volume);
    void setEffectVolume(float volume);
    float getSoundVolume() const { return m_fSoundVolume; }
    float getEffectVolume() const { return m_fEffectVolume; }
    // True: every effect plays whatever the effects switch says.
    void setAudioVolumeMode(bool on) { m_bAlwaysPlayEffects = on; }

    bool isEffectOn() const { return m_bEffectOn; }
    bool isMusicOn() const { return m_bMusicOn; }
    unsigned int getLoopEffectId() const { return m_uLoopEffectId; }
    bool isAlwaysPlayEffects() const { return m_bAlwaysPlayEffects; }

    // Back to the state of a fresh process: the loop is forgotten and the settings are read
    // again, as a restart does.
    void reset();

private:
    friend class SingleTon<AudioHelp>;
    AudioHelp();
    void loadSettings();

    bool m_bEffectOn = false;
    bool m_bMusicOn = false;
    unsigned int m_uLoopEffectId = 0;
    bool m_bAlwaysPlayEffects = false;
    float m_fSoundVolume = 0.f;
    float m_fEffectVolume = 0.f;
};
