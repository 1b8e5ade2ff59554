/*
 * Carries the Java activity's calls to the one running game, and the game's request to finish back
 * to the activity. nativeInit builds a Session around the bound Java objects, lends its asset
 * reader and audio object to the engine's global FileUtils and AudioPlayer, then creates and
 * starts the game. The natives that follow forward to that game and do nothing when there is none.
 * endSession takes this apart, on nativeDestroy and before a new session. The tables at the end
 * pair Java names and signatures with the functions here.
 */
#include "engine/backend/android/AndroidNatives.h"

#include <memory>

#include "engine/app/AudioPlayer.h"
#include "engine/app/FileUtils.h"
#include "engine/backend/android/AndroidLog.h"
#include "engine/backend/android/JavaAssetSource.h"
#include "engine/backend/android/JavaSoundPlayer.h"
#include "engine/base/Log.h"

namespace engine::android {

namespace {

// finishActivity calls finishGame by its index 0 in this table, so that entry has to stay first.
std::vector<JavaMethod> activityMethods() {
    return {{kActivityClass, "finishGame", "()V"}};
}

// One activity at a time: what its nativeInit set up, until its nativeDestroy.
struct Session {
    // Members are destroyed in reverse order, so the game would go before the Java objects
    // declared above it.
    BoundJavaObject activity{"GameActivity", activityMethods()};
    JavaAssetSource assets;
    JavaSoundPlayer sound;
    std::unique_ptr<AndroidGame> game;
};

std::unique_ptr<Session> s_session;

// Handed to AndroidGame as its way to close the activity. The activity is looked up through
// s_session at the time of the call, so a call after the session has ended, or when finishGame
// could not be bound, does nothing.
void finishActivity() {
    JNIEnv* env = currentEnv();
    if (!env || !s_session || !s_session->activity.isBound())
        return;
    env->CallVoidMethod(s_session->activity.get(), s_session->activity.method(0));
    clearJavaException(env, "GameActivity.finishGame");
}

void endSession() {
    if (!s_session)
        return;
    // The game goes first, while the audio player and content source are still installed for its
    // destructor. Both global pointers refer to members of the session, so they are cleared before
    // the session is freed; otherwise the engine would be left with dangling ones.
    s_session->game.reset();
    AudioPlayer::setInstance(nullptr);
    FileUtils::getInstance()->setContentSource(nullptr);
    s_session.reset();
}

// Null without a session, and also inside nativeInit until the game has been made.
AndroidGame* game() {
    return s_session ? s_session->game.get() : nullptr;
}

}  // namespace

AndroidGame* currentGame() {
    return game();
}

}  // namespace engine::android

using engine::android::game;

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeInit(
    JNIEnv* env, jobject thiz, jobject assets, jobject sound, jstring writablePath,
    jstring storagePath) {
    using namespace engine::android;
    // Has to come first: currentEnv answers null until the VM is known, and the calls through
    // bound Java objects, as well as the release of their references, depend on it.
    rememberJavaVM(env);
    // Set before the binds below, so that their error lines already go to the system log.
    installSystemLog();
    // A second activity in the same process starts from a fresh game.
    endSession();
    s_session = std::make_unique<Session>();
    s_session->activity.bind(env, thiz);
    if (s_session->assets.bind(env, assets))
        engine::FileUtils::getInstance()->setContentSource(&s_session->assets);
    else
        engine::logError("Android: no asset reader; content cannot be read");
    if (s_session->sound.bind(env, sound))
        engine::AudioPlayer::setInstance(&s_session->sound);
    else
        engine::logError("Android: no audio object; the game plays silently");
    // The game is stored in the session before start runs, so game() and finishActivity already
    // find it if start leads back to them.
    s_session->game = std::make_unique<AndroidGame>(gameHooks(), finishActivity);
    s_session->game->start(fromJavaString(env, writablePath), fromJavaString(env, storagePath));
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeSurfaceCreated(JNIEnv*,
                                                                                        jobject) {
    if (auto* g = game())
        g->surfaceCreated();
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeSurfaceChanged(
    JNIEnv*, jobject, jint width, jint height) {
    if (auto* g = game())
        g->surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeDrawFrame(JNIEnv*, jobject,
                                                                                   jlong nanoTime) {
    if (auto* g = game())
        g->drawFrame(static_cast<int64_t>(nanoTime));
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeTouch(JNIEnv*, jobject,
                                                                               jint action,
                                                                               jint pointerId,
                                                                               jfloat x, jfloat y) {
    if (auto* g = game())
        g->touch(action, pointerId, x, y);
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeKey(JNIEnv*, jobject,
                                                                             jint keyCode) {
    if (auto* g = game())
        g->key(keyCode);
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativePause(JNIEnv*, jobject) {
    if (auto* g = game())
        g->pause();
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeResume(JNIEnv*, jobject) {
    if (auto* g = game())
        g->resume();
}

JNIEXPORT void JNICALL Java_com_common_android_engine_GameActivity_nativeDestroy(JNIEnv*, jobject) {
    engine::android::endSession();
}

}  // extern "C"

namespace engine::android {

// Each signature has to agree with the C++ parameters after the environment and the object:
// "(IIFF)V" stands for nativeTouch's two jint and two jfloat, and J for the jlong frame time.
std::vector<NativeMethod> activityNatives() {
    return {
        {kActivityClass, "nativeInit",
         "(Lcom/common/android/engine/AssetReader;Lcom/common/android/engine/SoundPlayer;"
         "Ljava/lang/String;Ljava/lang/String;)V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativeInit)},
        {kActivityClass, "nativeSurfaceCreated", "()V",
         reinterpret_cast<void*>(
             &Java_com_common_android_engine_GameActivity_nativeSurfaceCreated)},
        {kActivityClass, "nativeSurfaceChanged", "(II)V",
         reinterpret_cast<void*>(
             &Java_com_common_android_engine_GameActivity_nativeSurfaceChanged)},
        {kActivityClass, "nativeDrawFrame", "(J)V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativeDrawFrame)},
        {kActivityClass, "nativeTouch", "(IIFF)V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativeTouch)},
        {kActivityClass, "nativeKey", "(I)V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativeKey)},
        {kActivityClass, "nativePause", "()V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativePause)},
        {kActivityClass, "nativeResume", "()V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativeResume)},
        {kActivityClass, "nativeDestroy", "()V",
         reinterpret_cast<void*>(&Java_com_common_android_engine_GameActivity_nativeDestroy)},
    };
}

// Joins the three tables into 20 entries: 1 for the activity, 2 for the asset reader, 17 for the
// audio object. Positions in this list are not the indexes used for calls, since each bound object
// counts from 0 in its own table.
std::vector<JavaMethod> engineJavaMethods() {
    std::vector<JavaMethod> all = activityMethods();
    for (const JavaMethod& m : JavaAssetSource::javaMethods())
        all.push_back(m);
    for (const JavaMethod& m : JavaSoundPlayer::javaMethods())
        all.push_back(m);
    return all;
}

}  // namespace engine::android
