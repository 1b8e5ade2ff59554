/*
 * Runs the SDL audio player on its dummy driver, so no sound device is needed, and checks what it
 * reports about effects and music. Each test starts with two generated WAV files in a temporary
 * folder that serves as the content root, and with a log sink that collects every line. Errors
 * show up as returned ids of 0, as playing states and as the number of lines collected. The
 * content root and the log sink are process-wide, so TearDown() has to put both back.
 */
#include "engine/backend/sdl/SdlAudioPlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "support/MemorySource.h"
#include "support/TempFolder.h"

using engine::SdlAudioPlayer;

namespace {

// WAV files are little-endian, so the low byte goes first on every host: 0x0400 is written as 00
// 04.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff)).put(char(v >> 8));
}
void put32(std::ofstream& out, uint32_t v) {
    // The low half goes first, for the same little-endian order.
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// One second of a quiet 16-bit mono square wave.
void writeWav(const std::string& path) {
    const uint32_t rate = 22050;
    const uint32_t samples = rate;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts all that follows its own field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header, then the samples. For 22050 samples of two bytes that
    // is 36 + 44100 = 44136.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, one channel, the sample rate, bytes per second, bytes per
    // sample frame and bits per sample. The fields must agree with each other, so a change to
    // stereo or to another depth touches several of them.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // The sign flips every 50 samples, a period of 100 samples or about 220 Hz. As signed 16-bit
    // values the two levels are 1024 and -1024.
    for (uint32_t i = 0; i < samples; ++i)
        put16(out, (i / 50) % 2 ? 0x0400 : 0xfc00);
}

class SdlAudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeWav(m_folder + "/beep.wav");
        writeWav(m_folder + "/tune.wav");
        engine::FileUtils::getInstance()->setContentRoot(m_folder);
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        engine::setLogSink([this](const char*, engine::LogPriority, const std::string& line) {
            m_logged.push_back(line);
        });
        m_player = SdlAudioPlayer::open(true);
        ASSERT_NE(m_player, nullptr);
    }
    void TearDown() override {
        // The player goes first, while the sink and the content root it may still use are in
        // place.
        m_player.reset();
        engine::setLogSink({});
        engine::FileUtils::getInstance()->reset();
    }

    // Declared before m_folder, whose initializer calls path() on it. Members are built in this
    // order and destroyed in reverse, so the folder also outlives the player.
    TempFolder m_temp{"sdl-audio-test"};
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_logged;
    std::unique_ptr<SdlAudioPlayer> m_player;
};

TEST_F(SdlAudioPlayerTest, RunsOnTheDummyDriverWithoutErrors) {
    EXPECT_EQ(m_player->getDriverName(), "dummy");
    const unsigned id = m_player->playEffect("beep.wav", true, 1.f, 0.f, 1.f);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(m_player->isEffectPlaying(id));
    // The message is evaluated only when the check fails, and then there is a first line to show.
    EXPECT_TRUE(m_logged.empty()) << m_logged.front();
}

TEST_F(SdlAudioPlayerTest, EffectIdsStopOnlyTheirOwnSound) {
    const unsigned first = m_player->playEffect("beep.wav", true, 1.f, -0.5f, 0.5f);
    const unsigned second = m_player->playEffect("beep.wav", true, 1.f, 1.f, 1.f);
    EXPECT_NE(first, second);
    m_player->stopEffect(first);
    EXPECT_FALSE(m_player->isEffectPlaying(first));
    EXPECT_TRUE(m_player->isEffectPlaying(second));
    // The freed channel is taken by the next effect; the stale id must not stop it.
    const unsigned third = m_player->playEffect("tune.wav", true, 1.f, 0.f, 1.f);
    m_player->stopEffect(first);
    EXPECT_TRUE(m_player->isEffectPlaying(third));
    m_player->pauseAllEffects();
    // A paused effect still counts as playing, unlike paused music, which reports false.
    EXPECT_TRUE(m_player->isEffectPlaying(third));
    m_player->resumeAllEffects();
    m_player->stopAllEffects();
    EXPECT_FALSE(m_player->isEffectPlaying(second));
    EXPECT_FALSE(m_player->isEffectPlaying(third));
    // 0 is the id of an effect that did not start, so callers may pass it on and stopping it must
    // do nothing.
    m_player->stopEffect(0);
}

TEST_F(SdlAudioPlayerTest, ManyLoopingEffectsGetChannels) {
    std::vector<unsigned> ids;
    // Looping effects do not end by themselves, so all forty have to hold a channel at the same
    // time.
    for (int i = 0; i < 40; ++i)
        ids.push_back(m_player->playEffect("beep.wav", true, 1.f, 0.f, 1.f));
    for (unsigned id : ids)
        EXPECT_TRUE(m_player->isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioPlayerTest, MissingFilesPlayNothingAndSaySo) {
    EXPECT_EQ(m_player->playEffect("sounds/none.mp3", false, 1.f, 0.f, 1.f), 0u);
    m_player->playBackgroundMusic("sounds/none.mp3", true);
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    // One line for the effect and one for the music: each failed call logs exactly once.
    ASSERT_EQ(m_logged.size(), 2u);
    EXPECT_NE(m_logged[0].find("none.mp3"), std::string::npos) << m_logged[0];
}

TEST_F(SdlAudioPlayerTest, MusicPausesResumesAndStops) {
    m_player->playBackgroundMusic("tune.wav", true);
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->pauseBackgroundMusic();
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    m_player->resumeBackgroundMusic();
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->stopBackgroundMusic();
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioPlayerTest, VolumesStayWithinZeroAndOne) {
    // Values outside the range are clamped and not ignored: 1.5 becomes 1 and -0.2 becomes 0.
    m_player->setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(m_player->getBackgroundMusicVolume(), 1.f);
    m_player->setBackgroundMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(m_player->getBackgroundMusicVolume(), 0.f);
    m_player->setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(m_player->getEffectsVolume(), 0.25f);
    m_player->setEffectsVolume(7.f);
    EXPECT_FLOAT_EQ(m_player->getEffectsVolume(), 1.f);
}

TEST_F(SdlAudioPlayerTest, UnloadingAPlayingEffectStopsItFirst) {
    const unsigned id = m_player->playEffect("beep.wav", true, 1.f, 0.f, 1.f);
    m_player->unloadEffect("beep.wav");
    EXPECT_FALSE(m_player->isEffectPlaying(id));
    // Unloading does not bar the file: the next play loads it again.
    EXPECT_NE(m_player->playEffect("beep.wav", false, 1.f, 0.f, 1.f), 0u);
}

TEST_F(SdlAudioPlayerTest, SoundsComeFromTheContentSourceAndMusicOutlivesItsBytesThere) {
    auto source = std::make_unique<MemorySource>();
    // The source holds the files under "sounds/", while the temporary folder has them at its root.
    // A sound that plays by the longer name can therefore only have come from the source.
    engine::FileIo::readRegularFile(m_folder + "/tune.wav", source->files["sounds/tune.wav"]);
    engine::FileIo::readRegularFile(m_folder + "/beep.wav", source->files["sounds/beep.wav"]);
    // The game's own music, as the content pack encodes it.
    const std::string mp3 = std::string(YUMBELLE_CONTENT_DIR) + "/sounds/add.mp3";
    ASSERT_TRUE(engine::FileIo::readRegularFile(mp3, source->files["sounds/add.mp3"])) << mp3;
    engine::FileUtils::getInstance()->setContentSource(source.get());

    const unsigned id = m_player->playEffect("sounds/beep.wav", true, 1.f, 0.f, 1.f);
    EXPECT_TRUE(m_player->isEffectPlaying(id));
    m_player->playBackgroundMusic("sounds/add.mp3", true);
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->playBackgroundMusic("sounds/tune.wav", true);
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    // The mixer goes on reading the music while it plays: the source's copy may go.
    engine::FileUtils::getInstance()->setContentSource(nullptr);
    // The source was handed over as a plain pointer and stays owned here, so it is detached first
    // and freed after.
    source.reset();
    // Gives the audio thread time to read on after the source's bytes are gone. The pause, resume
    // and second delay repeat this for resumed music.
    SDL_Delay(60);
    m_player->pauseBackgroundMusic();
    m_player->resumeBackgroundMusic();
    SDL_Delay(60);
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    EXPECT_TRUE(m_player->isEffectPlaying(id));
    // A name the folder does not hold is refused with a line, as before.
    EXPECT_EQ(m_player->playEffect("sounds/add.mp3", false, 1.f, 0.f, 1.f), 0u);
    // The single line belongs to the refused effect, so all the earlier calls were silent.
    ASSERT_EQ(m_logged.size(), 1u) << m_logged.front();
}

}  // namespace
