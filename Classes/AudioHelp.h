// The one place the screens play music and sound effects through: file names are taken from
// the sound folder, one looping effect is kept at a time, and the switches and volumes live in
// the settings store so that muting survives a restart.
#pragma once

#include "Classes/SingleTon.h"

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
    float getSoundVolume() const;
    float getEffectVolume() const;
    // The music button: music and effects both go silent (volume 0) while music is audible, and
    // both back to full volume otherwise. True when they are audible afterwards.
    bool toggleSound();
    // True: every effect plays whatever the effects switch says.
    void setAudioVolumeMode(bool on);

    bool isEffectOn() const;
    bool isMusicOn() const;
    unsigned int getLoopEffectId() const;
    bool isAlwaysPlayEffects() const;

private:
    friend class SingleTon<AudioHelp>;
    AudioHelp() = default;
    ~AudioHelp() = default;
    // Reads the settings (first-launch values included) the first time the instance is used,
    // so a new instance after resetInstance() starts as after a restart.
    void ensureLoaded() const;
    void loadSettings();

    bool m_bLoaded = false;

    bool m_bEffectOn = false;
    bool m_bMusicOn = false;
    unsigned int m_uLoopEffectId = 0;
    bool m_bAlwaysPlayEffects = false;
    float m_fSoundVolume = 0.f;
    float m_fEffectVolume = 0.f;
};
