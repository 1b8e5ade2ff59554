/*
 * Hands out the installed audio back end or, while none is installed, a silent player that is
 * built on the first request and then kept.
 */
#include "engine/app/AudioPlayer.h"

#include "engine/app/RecordingAudioPlayer.h"

namespace engine {

namespace {

AudioPlayer*& installedPlayer() {
    static AudioPlayer* player = nullptr;
    return player;
}

}  // namespace

AudioPlayer* AudioPlayer::getInstance() {
    static RecordingAudioPlayer silentPlayer;
    AudioPlayer* player = installedPlayer();
    return player ? player : &silentPlayer;
}

void AudioPlayer::setInstance(AudioPlayer* player) {
    installedPlayer() = player;
}

}  // namespace engine
