/*
 * Exercises an audio player that makes no sound but remembers what it was asked to do. The first
 * test swaps the shared instance; the others drive a local player and compare two views of it: its
 * current state and its list of records, kept in call order. Reading the state leaves no record,
 * so the list holds just the requests.
 */
#include <gtest/gtest.h>

#include "engine/app/AudioPlayer.h"
#include "engine/app/RecordingAudioPlayer.h"

using engine::AudioPlayer;
using engine::RecordingAudioPlayer;
using Call = RecordingAudioPlayer::Call;

namespace {

TEST(AudioRecordingTest, TheDefaultPlayerIsASilentRecorderAndABackEndReplacesIt) {
    AudioPlayer* fallback = AudioPlayer::getInstance();
    ASSERT_NE(dynamic_cast<RecordingAudioPlayer*>(fallback), nullptr);
    RecordingAudioPlayer installed;
    // The installed player is a local, so it has to be taken out again before the test returns.
    // Null does that and brings back the same fallback object, not a new one.
    AudioPlayer::setInstance(&installed);
    EXPECT_EQ(AudioPlayer::getInstance(), &installed);
    AudioPlayer::setInstance(nullptr);
    EXPECT_EQ(AudioPlayer::getInstance(), fallback);
}

TEST(AudioRecordingTest, RecordsMusicCallsAndState) {
    RecordingAudioPlayer player;
    player.playBackgroundMusic("sounds/background.mp3", true);
    player.setBackgroundMusicVolume(0.f);
    player.pauseBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    EXPECT_TRUE(player.isMusicPaused());
    player.resumeBackgroundMusic();
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.stopBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());

    const auto& records = player.getRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].call, Call::PlayMusic);
    EXPECT_EQ(records[0].path, "sounds/background.mp3");
    EXPECT_TRUE(records[0].loop);
    EXPECT_EQ(records[1].call, Call::SetMusicVolume);
    EXPECT_EQ(records[1].volume, 0.f);
    EXPECT_EQ(records[2].call, Call::PauseMusic);
    EXPECT_EQ(records[3].call, Call::ResumeMusic);
    EXPECT_EQ(records[4].call, Call::StopMusic);
    // The volume outlives pause, resume and stop.
    EXPECT_EQ(player.getBackgroundMusicVolume(), 0.f);
}

TEST(AudioRecordingTest, EffectsGetDistinctNonZeroIdsAndLoopsAreTracked) {
    RecordingAudioPlayer player;
    const unsigned once = player.playEffect("sounds/add.mp3", false, 1.f, 0.f, 1.f);
    const unsigned loop = player.playEffect("sounds/machine stir.mp3", true, 1.5f, -0.5f, 0.8f);
    EXPECT_NE(once, 0u);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_EQ(player.getLoopingEffects().count(loop), 1u);
    EXPECT_EQ(player.getLoopingEffects().count(once), 0u);

    const auto played = player.recordsOf(Call::PlayEffect);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].path, "sounds/machine stir.mp3");
    EXPECT_TRUE(played[1].loop);
    EXPECT_EQ(played[1].pitch, 1.5f);
    EXPECT_EQ(played[1].pan, -0.5f);
    EXPECT_EQ(played[1].gain, 0.8f);
    EXPECT_EQ(played[1].id, loop);

    player.stopEffect(loop);
    EXPECT_TRUE(player.getLoopingEffects().empty());
    ASSERT_EQ(player.recordsOf(Call::StopEffect).size(), 1u);
    EXPECT_EQ(player.recordsOf(Call::StopEffect)[0].id, loop);

    // The record keeps the volume as asked for, 1.5, while the state is limited to 1.
    player.setEffectsVolume(1.5f);
    EXPECT_EQ(player.getEffectsVolume(), 1.f);
    EXPECT_EQ(player.recordsOf(Call::SetEffectsVolume)[0].volume, 1.5f);

    // Clearing drops the records but does not restart the ids, so an id from before cannot be
    // mistaken for a new effect.
    player.clear();
    EXPECT_TRUE(player.getRecords().empty());
    EXPECT_GT(player.playEffect("sounds/egg.mp3", false, 1.f, 0.f, 1.f), loop);
}

}  // namespace
