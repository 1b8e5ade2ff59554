/*
 * Turns the engine's audio calls into calls on the bound Java audio object. Each enum Method value
 * picks both the method id and the name used when an exception is logged. Four helpers cover the
 * void methods by argument kind, while methods with more arguments or a result make the JNI call
 * themselves. When the object is unbound or the thread has no environment, calls do nothing and
 * queries answer false or 0, so the game runs on without sound.
 */
#include "engine/backend/android/JavaSoundPlayer.h"

#include <algorithm>

namespace engine::android {

namespace {

// Listed in the order of enum Method, which indexes it.
const char* const kMethodNames[] = {
    "preloadMusic",     "playMusic",      "stopMusic",      "pauseMusic",      "resumeMusic",
    "isMusicPlaying",   "setMusicVolume", "preloadEffect",  "playEffect",      "stopEffect",
    "pauseEffect",      "resumeEffect",   "stopAllEffects", "pauseAllEffects", "resumeAllEffects",
    "setEffectsVolume", "unloadEffect"};
// Checks the number of names only; two swapped names would still compile and then bind the wrong
// Java method.
static_assert(sizeof(kMethodNames) / sizeof(kMethodNames[0]) == JavaSoundPlayer::kMethodCount,
              "one name per method");

// NaN is the one value not equal to itself, and it becomes 0 because std::clamp would let it
// through. Otherwise 1.7 gives 1 and -0.2 gives 0.
float clampVolume(float volume) {
    return volume == volume ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

}  // namespace

std::vector<JavaMethod> JavaSoundPlayer::javaMethods() {
    const char* path = "(Ljava/lang/String;)V";
    return {{kJavaClass, kMethodNames[kPreloadMusic], path},
            {kJavaClass, kMethodNames[kPlayMusic], "(Ljava/lang/String;Z)V"},
            {kJavaClass, kMethodNames[kStopMusic], "()V"},
            {kJavaClass, kMethodNames[kPauseMusic], "()V"},
            {kJavaClass, kMethodNames[kResumeMusic], "()V"},
            {kJavaClass, kMethodNames[kIsMusicPlaying], "()Z"},
            {kJavaClass, kMethodNames[kSetMusicVolume], "(F)V"},
            {kJavaClass, kMethodNames[kPreloadEffect], path},
            {kJavaClass, kMethodNames[kPlayEffect], "(Ljava/lang/String;ZFFF)I"},
            {kJavaClass, kMethodNames[kStopEffect], "(I)V"},
            {kJavaClass, kMethodNames[kPauseEffect], "(I)V"},
            {kJavaClass, kMethodNames[kResumeEffect], "(I)V"},
            {kJavaClass, kMethodNames[kStopAllEffects], "()V"},
            {kJavaClass, kMethodNames[kPauseAllEffects], "()V"},
            {kJavaClass, kMethodNames[kResumeAllEffects], "()V"},
            {kJavaClass, kMethodNames[kSetEffectsVolume], "(F)V"},
            {kJavaClass, kMethodNames[kUnloadEffect], path}};
}

JavaSoundPlayer::JavaSoundPlayer() : m_player("SoundPlayer", javaMethods()) {}

// Joins both conditions for a call into one test, so callers check a single pointer.
JNIEnv* JavaSoundPlayer::env() const {
    return m_player.isBound() ? currentEnv() : nullptr;
}

void JavaSoundPlayer::call(Method method) const {
    if (JNIEnv* e = env()) {
        e->CallVoidMethod(m_player.get(), m_player.method(method));
        clearJavaException(e, kMethodNames[method]);
    }
}

// When the Java string cannot be made, the call is skipped; newJavaString has already cleared the
// exception.
void JavaSoundPlayer::callWithPath(Method method, const std::string& path) const {
    JNIEnv* e = env();
    if (!e)
        return;
    if (jstring name = newJavaString(e, path)) {
        e->CallVoidMethod(m_player.get(), m_player.method(method), name);
        clearJavaException(e, kMethodNames[method]);
        e->DeleteLocalRef(name);
    }
}

// Ids handed out by playEffect began as positive jint values, so the cast back loses nothing. An
// id of 0 is not filtered here and goes to Java like the others.
void JavaSoundPlayer::callWithId(Method method, unsigned id) const {
    if (JNIEnv* e = env()) {
        e->CallVoidMethod(m_player.get(), m_player.method(method), static_cast<jint>(id));
        clearJavaException(e, kMethodNames[method]);
    }
}

void JavaSoundPlayer::callWithVolume(Method method, float volume) const {
    if (JNIEnv* e = env()) {
        e->CallVoidMethod(m_player.get(), m_player.method(method), static_cast<jfloat>(volume));
        clearJavaException(e, kMethodNames[method]);
    }
}

void JavaSoundPlayer::preloadBackgroundMusic(const std::string& path) {
    callWithPath(kPreloadMusic, path);
}

// Makes its own call because callWithPath has no place for the loop flag.
void JavaSoundPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    JNIEnv* e = env();
    if (!e)
        return;
    if (jstring name = newJavaString(e, path)) {
        e->CallVoidMethod(m_player.get(), m_player.method(kPlayMusic), name,
                          static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE));
        clearJavaException(e, "playMusic");
        e->DeleteLocalRef(name);
    }
}

void JavaSoundPlayer::stopBackgroundMusic() {
    call(kStopMusic);
}

void JavaSoundPlayer::pauseBackgroundMusic() {
    call(kPauseMusic);
}

void JavaSoundPlayer::resumeBackgroundMusic() {
    call(kResumeMusic);
}

bool JavaSoundPlayer::isBackgroundMusicPlaying() const {
    JNIEnv* e = env();
    if (!e)
        return false;
    const jboolean playing = e->CallBooleanMethod(m_player.get(), m_player.method(kIsMusicPlaying));
    // After an exception the returned value means nothing, so the answer is false.
    if (clearJavaException(e, "isMusicPlaying"))
        return false;
    return playing == JNI_TRUE;
}

// The clamped volume is stored before the call and whether or not Java can be reached, so the
// getter returns it even when the game is silent. Setting 1.5 reads back as 1.
void JavaSoundPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    callWithVolume(kSetMusicVolume, m_musicVolume);
}

void JavaSoundPlayer::preloadEffect(const std::string& path) {
    callWithPath(kPreloadEffect, path);
}

// Returns the id Java gives for the started effect, or 0 when none started. Unlike the volumes,
// pitch, pan and gain are passed on without clamping.
unsigned JavaSoundPlayer::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    JNIEnv* e = env();
    if (!e)
        return 0;
    jstring name = newJavaString(e, path);
    if (!name)
        return 0;
    const jint id = e->CallIntMethod(m_player.get(), m_player.method(kPlayEffect), name,
                                     static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE),
                                     static_cast<jfloat>(pitch), static_cast<jfloat>(pan),
                                     static_cast<jfloat>(gain));
    e->DeleteLocalRef(name);
    // Zero and negative ids count as failure; without this test, -1 would turn into a huge
    // unsigned id that looks valid.
    if (clearJavaException(e, "playEffect") || id <= 0)
        return 0;
    return static_cast<unsigned>(id);
}

void JavaSoundPlayer::stopEffect(unsigned id) {
    callWithId(kStopEffect, id);
}

void JavaSoundPlayer::pauseEffect(unsigned id) {
    callWithId(kPauseEffect, id);
}

void JavaSoundPlayer::resumeEffect(unsigned id) {
    callWithId(kResumeEffect, id);
}

void JavaSoundPlayer::stopAllEffects() {
    call(kStopAllEffects);
}

void JavaSoundPlayer::pauseAllEffects() {
    call(kPauseAllEffects);
}

void JavaSoundPlayer::resumeAllEffects() {
    call(kResumeAllEffects);
}

// Works like the music volume, with its own stored value: changing one leaves the other alone.
void JavaSoundPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    callWithVolume(kSetEffectsVolume, m_effectsVolume);
}

// Takes the content path, as preloadEffect does, and not the id of one playing effect.
void JavaSoundPlayer::unloadEffect(const std::string& path) {
    callWithPath(kUnloadEffect, path);
}

}  // namespace engine::android
