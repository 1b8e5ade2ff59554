/*
 * Plays one music track and many effects through SDL2_mixer, whose device and channels are global
 * to the process. open() loads SDL and opens the device before a player exists, and the destructor
 * undoes the opening. Files are read whole and handed to the mixer from memory: musicFor() holds a
 * single track, while chunkFor() caches effects by path until they are unloaded. A started effect
 * gets an id, kept in the slot of its channel, and later calls find the channel through it, so an
 * id whose sound has ended has no effect.
 */
#include "engine/backend/sdl/SdlAudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/FileUtils.h"
#include "engine/backend/sdl/SdlLibrary.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
constexpr int kDeviceBufferFrames = 1024;
// Closing an SDL device waits about two buffers; with nothing to hear, short ones end sooner.
constexpr int kSilentBufferFrames = 256;

float clamp01(float value) {
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(value > 0.f))
        return 0.f;
    return value > 1.f ? 1.f : value;
}

// Scales to the mixer's whole steps: with MIX_MAX_VOLUME at 128, 0.5 gives 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(clamp01(volume) * MIX_MAX_VOLUME));
}

// SDL counts subsystem starts. A failed opening gives its start back here, and a successful one
// leaves it for the destructor to return.
bool openDevice(int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioPlayer> SdlAudioPlayer::open(bool silent) {
    // This has to come first: the SDL and mixer names below are calls through pointers that are
    // null until loading succeeds.
    if (!sdl::load()) {
        logError("SdlAudioPlayer: no sound without SDL");
        return nullptr;
    }
    // The override priority makes the hint win over a driver set in the environment.
    if (silent)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openDevice(silent ? kSilentBufferFrames : kDeviceBufferFrames)) {
        if (silent) {
            log(kGameLogTag, LogPriority::Error, "SdlAudioPlayer: the dummy driver failed: %s",
                SDL_GetError());
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return nullptr;
        }
        log(kGameLogTag, LogPriority::Info,
            "SdlAudioPlayer: no sound device (%s), playing silently", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice(kSilentBufferFrames)) {
            log(kGameLogTag, LogPriority::Error, "SdlAudioPlayer: the dummy driver failed: %s",
                SDL_GetError());
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            return nullptr;
        }
    }
    // The driver is chosen when the device opens; later players try the real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    const int formats = MIX_INIT_MP3 | MIX_INIT_OGG;
    // A missing decoder doesn't stop the player from opening; files of that kind then fail when
    // they are loaded.
    if ((Mix_Init(formats) & MIX_INIT_MP3) == 0)
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: no MP3 decoder: %s", Mix_GetError());
    std::unique_ptr<SdlAudioPlayer> player(new SdlAudioPlayer());
    const char* driver = SDL_GetCurrentAudioDriver();
    player->m_driver = driver ? driver : "";
    // The index into m_channels is the mixer's channel number, so the vector takes the count that
    // the mixer really allocated.
    player->m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
    return player;
}

SdlAudioPlayer::~SdlAudioPlayer() {
    // Everything is halted before it is freed, and freed before the device closes. m_musicBytes is
    // destroyed after this body, so it outlives the music that reads it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music)
        Mix_FreeMusic(m_music);
    for (auto& entry : m_chunks)
        Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the loaded track when the path is the same, without restarting it. A new one is loaded
// before the old is let go, so a failed load leaves the old track loaded and playing.
Mix_Music* SdlAudioPlayer::musicFor(const std::string& path) {
    if (m_music && m_musicPath == path)
        return m_music;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!files->readFile(path, bytes, reason)) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: cannot load music %s: %s",
            full.c_str(), reason.c_str());
        return nullptr;
    }
    // The mixer streams music from these bytes while it plays: they are kept with it.
    Mix_Music* music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!music) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: cannot load music %s: %s",
            full.c_str(), Mix_GetError());
        return nullptr;
    }
    // Preloading a different track therefore stops the one now playing. The old music must also be
    // freed before its bytes are replaced below.
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
    }
    m_music = music;
    // Moving the vector hands over its buffer at the same address, which the new music already
    // points to. A copy would leave the mixer reading freed memory.
    m_musicBytes = std::move(bytes);
    m_musicPath = path;
    m_musicPaused = false;
    return m_music;
}

void SdlAudioPlayer::preloadBackgroundMusic(const std::string& path) {
    musicFor(path);
}

void SdlAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* music = musicFor(path);
    if (!music)
        return;
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    // For music the count is the number of plays, so 1 plays it once; -1 repeats it until it is
    // stopped.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: cannot play music %s: %s",
            path.c_str(), Mix_GetError());
    }
    m_musicPaused = false;
}

void SdlAudioPlayer::stopBackgroundMusic() {
    Mix_HaltMusic();
    m_musicPaused = false;
}

void SdlAudioPlayer::pauseBackgroundMusic() {
    if (Mix_PlayingMusic()) {
        Mix_PauseMusic();
        m_musicPaused = true;
    }
}

void SdlAudioPlayer::resumeBackgroundMusic() {
    Mix_ResumeMusic();
    m_musicPaused = false;
}

bool SdlAudioPlayer::isBackgroundMusicPlaying() const {
    // The mixer still counts paused music as playing, so the flag is needed to tell the two apart.
    return Mix_PlayingMusic() && !m_musicPaused;
}

void SdlAudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clamp01(volume);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

// The map owns the chunks. Failures aren't cached, so a missing file is looked for, and warned
// about, at each call.
Mix_Chunk* SdlAudioPlayer::chunkFor(const std::string& path) {
    const auto found = m_chunks.find(path);
    if (found != m_chunks.end())
        return found->second;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!files->readFile(path, bytes, reason)) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: cannot load effect %s: %s",
            full.c_str(), reason.c_str());
        return nullptr;
    }
    // An effect is decoded whole when it loads; the file's bytes are not needed afterwards.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: cannot load effect %s: %s",
            full.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(path, chunk);
    return chunk;
}

void SdlAudioPlayer::preloadEffect(const std::string& path) {
    chunkFor(path);
}

int SdlAudioPlayer::freeChannel() {
    // Gives the first idle channel of all, or -1. A paused channel counts as busy.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && static_cast<int>(m_channels.size()) < kMaxChannels) {
        // Doubles each time all are busy: 32, 64, 128, then 256, where it stops.
        const int count = std::min(kMaxChannels, static_cast<int>(m_channels.size()) * 2);
        m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(count)));
        channel = Mix_GroupAvailable(-1);
    }
    // Guards the index into m_channels; -1 passes through as it is.
    return channel < static_cast<int>(m_channels.size()) ? channel : -1;
}

// Returns the new sound's id, or 0 when nothing was started.
unsigned SdlAudioPlayer::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return 0;
    if (pitch != 1.f && !m_pitchNoted) {
        log(kGameLogTag, LogPriority::Info,
            "SdlAudioPlayer: effect pitch is not supported, playing at the normal pitch");
        m_pitchNoted = true;
    }
    const int channel = freeChannel();
    if (channel < 0) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: no free channel for %s", path.c_str());
        return 0;
    }
    Channel& slot = m_channels[static_cast<size_t>(channel)];
    slot.gain = clamp01(gain);
    slot.chunk = chunk;
    // Volume and panning go on before the sound starts so that its first samples are right.
    applyChannelVolume(channel);
    // Panning only lowers the far side: 0.5 gives left 128 and right 255, and -1 gives left 255
    // and right 0. A pan that isn't finite counts as centre.
    const float p = std::max(-1.f, std::min(1.f, std::isfinite(pan) ? pan : 0.f));
    const auto left = static_cast<Uint8>(std::lround(255.f * (p > 0.f ? 1.f - p : 1.f)));
    const auto right = static_cast<Uint8>(std::lround(255.f * (p < 0.f ? 1.f + p : 1.f)));
    Mix_SetPanning(channel, left, right);
    // Here the count is of repeats after the first play, unlike for music, so 0 plays it once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log(kGameLogTag, LogPriority::Warn, "SdlAudioPlayer: cannot play %s: %s", path.c_str(),
            Mix_GetError());
        slot.chunk = nullptr;
        return 0;
    }
    slot.id = m_nextId++;
    // Skips 0 when the counter wraps round, since 0 means nothing was played.
    if (m_nextId == 0)
        m_nextId = 1;
    return slot.id;
}

void SdlAudioPlayer::applyChannelVolume(int channel) {
    const Channel& slot = m_channels[static_cast<size_t>(channel)];
    // The two volumes multiply: a gain of 0.5 with effects at 0.5 gives 0.25, which is 32 of 128.
    Mix_Volume(channel, mixerVolume(slot.gain * m_effectsVolume));
}

int SdlAudioPlayer::channelOf(unsigned id) const {
    // Slots that were never used hold id 0, so it must not be searched for.
    if (id == 0)
        return -1;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        // A slot keeps its id after its sound has ended, so the mixer is asked whether the channel
        // is still busy.
        if (m_channels[i].id == id)
            return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    }
    return -1;
}

bool SdlAudioPlayer::isEffectPlaying(unsigned id) const {
    return channelOf(id) >= 0;
}

void SdlAudioPlayer::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlAudioPlayer::pauseEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0)
        Mix_Pause(channel);
}

void SdlAudioPlayer::resumeEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0)
        Mix_Resume(channel);
}

void SdlAudioPlayer::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioPlayer::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioPlayer::resumeAllEffects() {
    // This also resumes effects that were paused one by one. Music isn't on these channels and
    // isn't touched.
    Mix_Resume(-1);
}

void SdlAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clamp01(volume);
    // Each slot keeps its own gain, so sounds already playing are rescaled without losing their
    // balance.
    for (size_t i = 0; i < m_channels.size(); ++i)
        applyChannelVolume(static_cast<int>(i));
}

void SdlAudioPlayer::unloadEffect(const std::string& path) {
    const auto found = m_chunks.find(path);
    if (found == m_chunks.end())
        return;
    // A chunk must not be freed while a channel still reads it.
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].chunk == found->second) {
            if (Mix_GetChunk(static_cast<int>(i)) == found->second)
                Mix_HaltChannel(static_cast<int>(i));
            // Cleared even when the sound ended long ago, so that no slot keeps a pointer to freed
            // memory. Clearing the id makes the effect's old id unknown.
            m_channels[i].chunk = nullptr;
            m_channels[i].id = 0;
        }
    }
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

}  // namespace engine
