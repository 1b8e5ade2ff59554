// Synthesises the pack's sounds (short tones, noises and a looping tune) and encodes them as
// MP3 with LAME at fixed settings.
#pragma once

#include "Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int kSampleRate = 44100;

// Mono samples in -1..1 for a sound entry; false when its art is unknown.
bool synthesise(const ManifestEntry& entry, std::vector<float>& samples, std::string& error);
// 96 kbit/s constant-rate mono MP3 without ID3 or VBR header frames.
bool writeMp3(const std::string& file, const std::vector<float>& samples, std::string& error);

}  // namespace content
