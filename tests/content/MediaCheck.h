// Decoders the content tests use to prove that each pack file is what its name says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content_test {

struct Picture {
    int width = 0;
    int height = 0;
    bool hasAlphaChannel = false;
    std::vector<uint8_t> rgba;  // four bytes a pixel, rows top first
};

bool decodePng(const std::string& file, Picture& out, std::string& error);
bool decodeJpeg(const std::string& file, Picture& out, std::string& error);

struct Mp3Summary {
    int frames = 0;
    int sampleRate = 0;
    double seconds = 0;
};

// Walks the file frame by frame (after an optional ID3v2 tag); every byte must belong to a
// valid MPEG-1 Layer III frame of one sample rate.
bool walkMp3(const std::string& file, Mp3Summary& out, std::string& error);

// Opens the font with FreeType and checks that it maps and loads the letter A.
bool loadFont(const std::string& file, std::string& familyName, std::string& error);

}  // namespace content_test
