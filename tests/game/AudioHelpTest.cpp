/*
 * Drives AudioHelp through its public calls and checks two results: the calls that reach a
 * recording player and the settings that end up in the file on disk. A restart is imitated by
 * dropping the Settings and AudioHelp instances, so the next use has to load from the file again.
 * Tests that need a particular stored state write it first, flush it and then restart. The player
 * and the log are emptied after each restart, so a test sees only what its own calls caused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Classes/AudioHelp.h"
#include "engine/app/RecordingAudioPlayer.h"
#include "engine/app/Settings.h"
#include "support/GameHarness.h"

namespace {

using engine::RecordingAudioPlayer;
using Call = RecordingAudioPlayer::Call;

// A fresh writable folder, a recording player and an AudioHelp that has just been created.
class AudioHelpTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }

    // What a new process sees: the settings file read again and a new AudioHelp.
    void restart() {
        // Both instances go before either is used again; an AudioHelp made while the old Settings
        // lived could see values held in memory instead of those on disk.
        engine::Settings::resetInstance();
        AudioHelp::resetInstance();
        // The first use reads the settings, as the first getInstance() of a process does.
        audio()->getSoundVolume();
        // The player belongs to the harness and survives the restart, so records from creating
        // AudioHelp would otherwise be counted in the test.
        m_player.clear();
        m_game.log().clear();
    }

    // Settings as a previous run left them on disk.
    void storeBeforeLaunch(bool effect, bool music, float effectVolume, float musicVolume) {
        engine::Settings* store = engine::Settings::getInstance();
        // The first launch stores this key as true, so with it the file looks like one left by an
        // earlier run and the values below are taken as they are.
        store->setBoolForKey("Lanched", true);
        store->setBoolForKey("effect", effect);
        store->setBoolForKey("music", music);
        store->setFloatForKey("effectVolume", effectVolume);
        store->setFloatForKey("musicVolume", musicVolume);
        // The restart drops this instance, so the values must be on disk first. A failed flush
        // leaves this helper before the restart, but gtest does not end the calling test for it.
        ASSERT_TRUE(store->flush());
        restart();
    }

    nlohmann::json storedFile() const {
        // Read from disk and not through Settings, so a value that was set but never written out
        // does not pass. With exceptions off, a file that cannot be parsed gives a discarded
        // value, for which is_object() is false.
        std::ifstream in(engine::Settings::getInstance()->getFilePath());
        return nlohmann::json::parse(in, nullptr, false);
    }

    // Asks for the instance on each call, because a pointer kept from before restart() would be
    // stale.
    static AudioHelp* audio() { return AudioHelp::getInstance(); }

    // Declared before m_player, which is bound to this harness's player.
    GameHarness m_game;
    RecordingAudioPlayer& m_player = m_game.audio();
};

TEST_F(AudioHelpTest, FirstLaunchStoresAllFiveKeysAndPlaysAtFullVolume) {
    // A non-const copy, so indexing a key that is absent yields null and fails the comparison,
    // where a const object would not allow the lookup.
    nlohmann::json stored = storedFile();
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["Lanched"], true);
    EXPECT_EQ(stored["effect"], true);
    EXPECT_EQ(stored["music"], true);
    EXPECT_EQ(stored["effectVolume"], 1.0);
    EXPECT_EQ(stored["musicVolume"], 1.0);

    audio()->playBackgroundMusic("background.mp3");
    audio()->playEffect("start.mp3");

    EXPECT_EQ(m_player.getMusicPath(), "sounds/background.mp3");
    EXPECT_TRUE(m_player.isMusicLooping());
    EXPECT_TRUE(m_player.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(m_player.getBackgroundMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(m_player.getEffectsVolume(), 1.f);
    auto effects = m_player.recordsOf(Call::PlayEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "sounds/start.mp3");
    EXPECT_FALSE(effects[0].loop);
    EXPECT_FLOAT_EQ(effects[0].pitch, 1.f);
    EXPECT_FLOAT_EQ(effects[0].pan, 0.f);
    EXPECT_FLOAT_EQ(effects[0].gain, 1.f);
}

TEST_F(AudioHelpTest, MutedVolumesSurviveARestartAndOneTapRestoresThem) {
    // The music button's tap at full volume.
    audio()->setSoundVolume(0.f);
    // Both volumes are set to zero and nothing here flushes, so the restart below finds them only
    // if the setters wrote them to disk.
    audio()->setEffectVolume(0.f);
    restart();

    EXPECT_FLOAT_EQ(audio()->getSoundVolume(), 0.f);
    audio()->playBackgroundMusic("background.mp3");
    EXPECT_FLOAT_EQ(m_player.getBackgroundMusicVolume(), 0.f);
    // Turned on so that the effect goes through whatever the effect switch says; the mode lifts
    // the switch but must leave the volume at 0.
    audio()->setAudioVolumeMode(true);
    audio()->playEffect("next.mp3");
    EXPECT_FLOAT_EQ(m_player.getEffectsVolume(), 0.f);

    // The tap at volume 0.
    audio()->setSoundVolume(1.f);
    audio()->setEffectVolume(1.f);
    EXPECT_FLOAT_EQ(m_player.getBackgroundMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(m_player.getEffectsVolume(), 1.f);
    EXPECT_EQ(storedFile()["musicVolume"], 1.0);
    EXPECT_EQ(storedFile()["effectVolume"], 1.0);
    EXPECT_EQ(storedFile()["Lanched"], true);
}

TEST_F(AudioHelpTest, MusicSwitchedOffStartsTheTrackPaused) {
    // Effects on, music off, both volumes full: the pause can only come from the music switch, not
    // from a zero volume.
    storeBeforeLaunch(true, false, 1.f, 1.f);
    audio()->playBackgroundMusic("background.mp3");

    // The exact sequence matters: the track is started and given its volume before it is paused,
    // so there is a loaded track to resume later.
    ASSERT_EQ(m_player.getRecords().size(), 3u);
    EXPECT_EQ(m_player.getRecords()[0].call, Call::PlayMusic);
    EXPECT_EQ(m_player.getRecords()[1].call, Call::SetMusicVolume);
    EXPECT_EQ(m_player.getRecords()[2].call, Call::PauseMusic);
    EXPECT_TRUE(m_player.isMusicPaused());
}

TEST_F(AudioHelpTest, EffectsSwitchedOffPlayOnlyOnceTheModeSaysAlways) {
    // Effects off, music on. The effect volume of 0.5 differs from the default of 1, so the last
    // check shows that the stored value was used.
    storeBeforeLaunch(false, true, 0.5f, 1.f);
    audio()->playEffect("add.mp3");
    audio()->playLoofEffect("addpowder.mp3");
    EXPECT_TRUE(m_player.recordsOf(Call::PlayEffect).empty());
    // An id of 0 means that no loop is held.
    EXPECT_EQ(audio()->getLoopEffectId(), 0u);

    audio()->setAudioVolumeMode(true);
    audio()->playEffect("add.mp3");
    ASSERT_EQ(m_player.recordsOf(Call::PlayEffect).size(), 1u);
    EXPECT_FLOAT_EQ(m_player.getEffectsVolume(), 0.5f);
}

TEST_F(AudioHelpTest, LoopIsKeptUntilStoppedAndASecondOneIsRefusedWithoutTheMode) {
    audio()->playLoofEffect("machine stir.mp3");
    const unsigned loop = audio()->getLoopEffectId();
    ASSERT_NE(loop, 0u);
    EXPECT_EQ(m_player.getLoopingEffects().count(loop), 1u);
    // A loop does not touch the effect volume.
    EXPECT_TRUE(m_player.recordsOf(Call::SetEffectsVolume).empty());

    m_game.log().clear();
    // Refused because a loop is already held: the id stays the same, the player still has one
    // PlayEffect record from the first loop, and a single log line tells of the refusal.
    audio()->playLoofEffect("addpowder.mp3");
    EXPECT_EQ(audio()->getLoopEffectId(), loop);
    EXPECT_EQ(m_player.recordsOf(Call::PlayEffect).size(), 1u);
    EXPECT_EQ(m_game.log().lines(), std::vector<std::string>{"------playLoofEffect----return"});

    audio()->stopLoofEffect();
    EXPECT_EQ(audio()->getLoopEffectId(), 0u);
    EXPECT_TRUE(m_player.getLoopingEffects().empty());

    m_player.clear();
    // Stopping with no loop held must not reach the player at all, hence the clear just before.
    audio()->stopLoofEffect();
    EXPECT_TRUE(m_player.getRecords().empty());
}

TEST_F(AudioHelpTest, ALoopStartedOverAnotherInAlwaysModeLeavesNoLoopBehind) {
    audio()->setAudioVolumeMode(true);
    audio()->playLoofEffect("stir the batter.mp3");
    const unsigned first = audio()->getLoopEffectId();
    audio()->playLoofEffect("add batter.mp3");
    const unsigned second = audio()->getLoopEffectId();

    EXPECT_NE(second, first);
    // AudioHelp gives out one loop id, so the first loop has to be stopped when the second
    // replaces it. Left running, it would be out of reach of stopLoofEffect().
    EXPECT_EQ(m_player.getLoopingEffects(), std::set<unsigned>{second});
    audio()->stopLoofEffect();
    EXPECT_TRUE(m_player.getLoopingEffects().empty());
}

}  // namespace
