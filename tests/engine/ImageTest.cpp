/*
 * Checks that pictures survive encoding, saving and decoding, and that broken, oversized or
 * cut-short input is refused with a log line and at little cost in memory. Much of the input is a
 * generated picture put through the encoder under test; palettes, interlacing and arithmetic
 * coding are made with libpng and libjpeg directly. Bad input is a good file cut short, one whose
 * header is patched to claim another size, or a PNG put together chunk by chunk. The fixture
 * collects warnings and worse, and tests that go through several refusals clear the list between
 * them. Memory use is measured in a forked child process.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs stdio.h before it.
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Image;
using engine::ImageFormat;

namespace {

// Gives each test its own folder and its own list of warnings. The tests do not release the images
// they make; the pool is drained after each test instead.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink(
            [this](const char*, engine::LogPriority priority, const std::string& line) {
                if (priority >= engine::LogPriority::Warn) {
                    m_logged.push_back(line);
                }
            });
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::AutoreleasePool::getInstance().drain();
    }

    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    // The stream closes on return, so the file can be read straight away. An empty vector leaves
    // an empty file, which one of the refused cases needs.
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Gives an empty string when nothing was logged, so a search in it fails as an expectation
    // instead of calling back() on an empty list.
    std::string lastLog() const { return m_logged.empty() ? std::string() : m_logged.back(); }

    TempFolder m_temp{"image-test"};
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_logged;
};

// A picture with every channel varying, so a swapped or dropped channel shows.
Image* makePicture(int width, int height, bool varyAlpha) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Divides by the side less one, so both sides must be at least 2. At width 37 the last
            // column, x = 36, gets exactly 255.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            // Mixes both coordinates and wraps at 256: at x = 36, y = 22 it is 252 + 286 = 538,
            // stored as 26. Swapped rows or columns therefore show as well.
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
            p[3] = varyAlpha ? static_cast<uint8_t>((x * 31 + y * 17) & 0xFF) : 255;
        }
    }
    return Image::createWithRGBAData(width, height, std::move(pixels));
}

std::vector<uint8_t> encoded(const Image* image, ImageFormat format, bool withAlpha) {
    std::vector<uint8_t> bytes;
    // A non-fatal check, since the fatal ones cannot be used in a function that returns a value.
    // After a failure the caller still gets whatever bytes there are.
    EXPECT_TRUE(image->encode(format, withAlpha, bytes));
    return bytes;
}

TEST_F(ImageTest, PngWithAlphaRoundTripsExactly) {
    Image* original = makePicture(37, 23, true);
    // The second argument asks for the alpha to be left out; false keeps it.
    ASSERT_TRUE(original->saveToFile(path("a.png"), false));
    Image* decoded = Image::createWithFile(path("a.png"));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 37);
    EXPECT_EQ(decoded->getHeight(), 23);
    EXPECT_FALSE(decoded->hasPremultipliedAlpha());
    // Equal lengths are required first, so that the memcmp below cannot read past the decoded
    // pixels.
    ASSERT_EQ(decoded->getDataLen(), original->getDataLen());
    EXPECT_EQ(0, std::memcmp(decoded->getData(), original->getData(), original->getDataLen()));
}

TEST_F(ImageTest, PngWithoutAlphaDecodesOpaqueWithTheSameColours) {
    // Alpha varies here although it is going to be dropped: the colours must come back as they
    // were, not multiplied by it.
    Image* original = makePicture(16, 9, true);
    ASSERT_TRUE(original->saveToFile(path("rgb.png"), true));
    Image* decoded = Image::createWithFile(path("rgb.png"));
    ASSERT_NE(decoded, nullptr);
    for (size_t i = 0; i < decoded->getDataLen(); i += 4) {
        // Fatal, so one wrong pixel ends the test instead of every pixel after it being reported.
        ASSERT_EQ(decoded->getData()[i + 3], 255) << "pixel " << i / 4;
        ASSERT_EQ(decoded->getData()[i], original->getData()[i]);
        ASSERT_EQ(decoded->getData()[i + 1], original->getData()[i + 1]);
        ASSERT_EQ(decoded->getData()[i + 2], original->getData()[i + 2]);
    }
    // Colour type 2 (RGB) in the header: no alpha channel is stored.
    std::ifstream in(path("rgb.png"), std::ios::binary);
    // The signature takes 8 bytes, the chunk's length and type 8, width and height 8 and the bit
    // depth 1, which puts the colour type at offset 25.
    std::vector<char> header(26);
    in.read(header.data(), 26);
    EXPECT_EQ(header[25], 2);
}

TEST_F(ImageTest, PremultipliedPictureIsStoredStraightAndComesBackToTheSamePremultiplied) {
    // What a render target reads back: premultiplied, including half-transparent pixels.
    std::vector<uint8_t> pixels = {200, 100, 50, 255, 64, 32, 0, 128, 0, 0, 0, 0, 1, 1, 1, 3};
    // The last argument says that these colours are already multiplied by their alpha.
    Image* drawn = Image::createWithRGBAData(4, 1, pixels, true);
    // Data and size come from two separate encodings, both alive until the statement ends. This
    // counts on the same picture giving the same bytes each time.
    Image* decoded = Image::createWithData(encoded(drawn, ImageFormat::PNG, true).data(),
                                           encoded(drawn, ImageFormat::PNG, true).size(), "mem");
    ASSERT_NE(decoded, nullptr);
    const uint8_t* straight = decoded->getData();
    EXPECT_EQ(straight[4], 128);  // 64 of 128 is half of full red
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned a = straight[i + 3];
        EXPECT_EQ(a, pixels[i + 3]);
        for (size_t c = 0; c < 3; ++c) {
            // Multiplies again with rounding: red 128 at alpha 128 is (16384 + 127) / 255 = 64,
            // the value drawn. At alpha 0 the result is 0 whatever colour was stored, so a fully
            // transparent pixel passes too.
            EXPECT_EQ((straight[i + c] * a + 127) / 255, pixels[i + c]) << "pixel " << i / 4;
        }
    }
}

TEST_F(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    // Filled with 255 so that alpha is already opaque; the loop sets just the three colours.
    std::vector<uint8_t> ramps(64 * 48 * 4, 255);
    for (size_t i = 0; i < ramps.size(); i += 4) {
        const size_t x = (i / 4) % 64, y = (i / 4) / 64;
        // None of the ramps wraps: they peak at 252, 235 and 220. A wrap would make a hard edge,
        // which JPEG reproduces badly, and would raise the error measured below.
        ramps[i] = static_cast<uint8_t>(x * 4);
        ramps[i + 1] = static_cast<uint8_t>(y * 5);
        ramps[i + 2] = static_cast<uint8_t>((x + y) * 2);
    }
    Image* original = Image::createWithRGBAData(64, 48, ramps);
    ASSERT_TRUE(original->saveToFile(path("a.jpg")));
    Image* decoded = Image::createWithFile(path("a.jpg"));
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->getWidth(), 64);
    ASSERT_EQ(decoded->getHeight(), 48);
    double error = 0;
    for (size_t i = 0; i < decoded->getDataLen(); i += 4) {
        EXPECT_EQ(decoded->getData()[i + 3], 255);
        for (size_t c = 0; c < 3; ++c) {
            // The bytes are promoted to int before the subtraction, so a negative difference is
            // kept for abs().
            error += std::abs(decoded->getData()[i + c] - original->getData()[i + c]);
        }
    }
    // Quality 90 on smooth ramps: well under 4 levels of mean error per channel.
    EXPECT_LT(error / (64 * 48 * 3), 4.0);
}

TEST_F(ImageTest, PictureIsRecognisedByContentNotByName) {
    Image* original = makePicture(8, 8, false);
    // Written as raw bytes so that the content and the extension can disagree.
    writeBytes("really-a-png.jpg", encoded(original, ImageFormat::PNG, false));
    writeBytes("really-a-jpeg.png", encoded(original, ImageFormat::JPEG, false));
    EXPECT_NE(Image::createWithFile(path("really-a-png.jpg")), nullptr);
    EXPECT_NE(Image::createWithFile(path("really-a-jpeg.png")), nullptr);
}

// A PNG written with libpng into memory: `body(png, info)` sets the header and writes the info
// and the rows; the end and the clean-up are done here.
template <class Body>
std::vector<uint8_t> writtenWithLibpng(Body body) {
    std::vector<uint8_t> out;
    // No error handlers are given, and libpng's default one does not return, so `body` has to make
    // calls that are valid for its header.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The lambda must be free of captures to convert to libpng's function pointer, so the output
    // vector travels as the I/O pointer.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    body(png, info);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Writes a PNG of another colour type with libpng, to check the conversion to RGBA.
std::vector<uint8_t> pngOfType(int colorType, int bitDepth, bool withTransparency) {
    // The picture is 2 x 1. The palette and its transparency are set before png_write_info(),
    // because their chunks have to come ahead of the image data.
    return writtenWithLibpng([&](png_structp png, png_infop info) {
        png_set_IHDR(png, info, 2, 1, bitDepth, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
            png_set_PLTE(png, info, palette, 2);
            if (withTransparency) {
                // One entry covers index 0; palette entries beyond the table count as opaque, so
                // index 1 keeps alpha 255.
                png_byte alpha[1] = {0};
                png_set_tRNS(png, info, alpha, 1, nullptr);
            }
        }
        png_write_info(png, info);
        // Two pixels: "dark" then "light" in each colour type's own terms.
        std::vector<uint8_t> row;
        // Handles 2-bit palette, 16-bit grey and 8-bit grey with alpha. Another kind would leave
        // the row empty and give libpng nothing to read, so a new case needs its own branch.
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            // 2-bit indices 0 then 1, packed from the high bits.
            row = {static_cast<uint8_t>((0 << 6) | (1 << 4))};
        } else if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth == 16) {
            // Both bytes of each 16-bit sample are equal, so the 8-bit result is 16 or 240 whether
            // the low byte is dropped or the value is scaled.
            row = {0x10, 0x10, 0xF0, 0xF0};
        } else if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            // Grey, then alpha, for each pixel; 0x80 is the 128 that the test expects.
            row = {0x10, 0x80, 0xF0, 0xFF};
        }
        png_write_row(png, row.data());
    });
}

TEST_F(ImageTest, OtherPngColourTypesBecomeRgba) {
    struct Case {
        const char* name;
        int colorType;
        int bitDepth;
        bool transparency;
        uint8_t first[4];
        uint8_t second[4];
    };
    // The first palette pixel is red with alpha 0 and must keep its 255: the decoder returns
    // straight colours, not premultiplied ones.
    const Case cases[] = {
        {"palette with transparency",
         PNG_COLOR_TYPE_PALETTE,
         2,
         true,
         {255, 0, 0, 0},
         {0, 0, 255, 255}},
        {"16-bit grey", PNG_COLOR_TYPE_GRAY, 16, false, {16, 16, 16, 255}, {240, 240, 240, 255}},
        {"grey with alpha",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         false,
         {16, 16, 16, 128},
         {240, 240, 240, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = pngOfType(c.colorType, c.bitDepth, c.transparency);
        Image* image = Image::createWithData(bytes.data(), bytes.size(), c.name);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getDataLen(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + 4),
                  std::vector<uint8_t>(c.first, c.first + 4));
        EXPECT_EQ(std::vector<uint8_t>(image->getData() + 4, image->getData() + 8),
                  std::vector<uint8_t>(c.second, c.second + 4));
    }
}

// Overwrites four bytes in place, highest first, so they must already exist. 16385 becomes 0, 0,
// 64, 1.
void putBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

// A valid PNG whose header (with a correct CRC) claims the given size.
std::vector<uint8_t> pngClaiming(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    // Must follow both size changes, as the checksum covers them: 17 bytes from offset 12, the 4
    // of the chunk type and the 13 of header data. With a stale checksum the file would be refused
    // for that and not for its size.
    putBigEndian32(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// A valid JPEG whose frame header claims the given size.
std::vector<uint8_t> jpegClaiming(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
    // Starts after the two-byte start marker and patches the first frame header it finds. The
    // bound leaves room for all the bytes written below. Without a match the data comes back
    // unchanged.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        // The frame markers for sequential and progressive pictures, first with Huffman coding
        // (C0, C2), then with arithmetic coding (C9, CA).
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2 || jpeg[i + 1] == 0xC9 ||
                                jpeg[i + 1] == 0xCA)) {
            // After the marker come two bytes of length and one of precision, then the height, and
            // the width last. 16384 is written as 0x40, 0x00.
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// The length must not exceed the size of `bytes`.
std::vector<uint8_t> prefix(const std::vector<uint8_t>& bytes, size_t length) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
}

// Each case must give no image and exactly one log line, holding both the reason and the file's
// path.
TEST_F(ImageTest, BadPicturesAreRefusedWithALogLine) {
    Image* picture = makePicture(40, 30, true);
    const std::vector<uint8_t> png = encoded(picture, ImageFormat::PNG, true);
    const std::vector<uint8_t> jpeg = encoded(picture, ImageFormat::JPEG, false);
    std::vector<uint8_t> noise(3000);
    uint32_t seed = 12345;
    for (uint8_t& byte : noise) {
        // A fixed seed gives the same noise on every run, so a failure can be repeated. The byte
        // is taken from bits 16 to 23, because the low bits of such a generator repeat after a
        // short period.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    // 33 bytes are the 8 of the signature and the 25 of the whole header chunk: length, type, 13
    // bytes of data and checksum. The noise starts where the next chunk should.
    std::vector<uint8_t> pngWithNoise = prefix(png, 33);
    pngWithNoise.insert(pngWithNoise.end(), noise.begin(), noise.end());

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    // The cuts fall on the format's own borders. The last 12 bytes of a PNG are its end chunk and
    // the last 2 of a JPEG its end marker, so those two cases hold all their pixels and must still
    // be refused. 16385 x 1 has few pixels but one side over the limit, which shows that the limit
    // is on each side and not on the area.
    const std::vector<Case> cases = {
        {"empty", {}, "not a PNG or JPEG"},
        {"random bytes", noise, "not a PNG or JPEG"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
        {"PNG signature only", prefix(png, 8), "truncated or corrupt"},
        {"PNG cut in its header", prefix(png, 20), "truncated or corrupt"},
        {"PNG cut after its header", prefix(png, 33), "truncated or corrupt"},
        {"PNG cut in its pixels", prefix(png, png.size() / 2), "truncated or corrupt"},
        {"PNG without its end", prefix(png, png.size() - 12), "truncated or corrupt"},
        {"PNG header then noise", pngWithNoise, "truncated or corrupt"},
        {"PNG claiming 20000 x 20000", pngClaiming(png, 20000, 20000), "16384 x 16384"},
        {"PNG claiming 16385 x 1", pngClaiming(png, 16385, 1), "16384 x 16384"},
        {"PNG claiming 4 billion wide", pngClaiming(png, 0xFFFFFFFFu, 0xFFFFFFFFu),
         "16384 x 16384"},
        {"JPEG marker only", prefix(jpeg, 3), "truncated or corrupt"},
        {"JPEG cut in its headers", prefix(jpeg, 120), "truncated or corrupt"},
        {"JPEG cut in its pixels", prefix(jpeg, jpeg.size() / 2), "truncated or corrupt"},
        {"JPEG without its end", prefix(jpeg, jpeg.size() - 2), "truncated or corrupt"},
        {"JPEG claiming 20000 x 20000", jpegClaiming(jpeg, 20000, 20000), "16384 x 16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_logged.clear();
        writeBytes("bad", c.bytes);
        EXPECT_EQ(Image::createWithFile(path("bad")), nullptr);
        ASSERT_EQ(m_logged.size(), 1u);
        EXPECT_NE(lastLog().find(c.reason), std::string::npos) << lastLog();
        EXPECT_NE(lastLog().find(path("bad")), std::string::npos) << lastLog();
    }
}

TEST_F(ImageTest, MissingFileIsRefusedWithItsName) {
    EXPECT_EQ(Image::createWithFile(path("no-such.png")), nullptr);
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(lastLog().find("cannot open " + path("no-such.png")), std::string::npos);
}

TEST_F(ImageTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
    Image* original = makePicture(8, 8, false);
    ASSERT_TRUE(original->saveToFile(path("keep.png")));
    const auto before = fs::file_size(path("keep.png"));

    // Three ways to fail: no pixels, an extension that is not supported and a folder that does not
    // exist. The first aims at the good file itself, which must survive it.
    EXPECT_FALSE(Image::createEmpty()->saveToFile(path("keep.png")));
    EXPECT_FALSE(original->saveToFile(path("keep.gif")));
    EXPECT_FALSE(original->saveToFile(path("no-folder/x.png")));
    EXPECT_EQ(m_logged.size(), 4u);  // the empty image logs twice: no pixels, not saved

    EXPECT_EQ(fs::file_size(path("keep.png")), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A temporary left behind, or a keep.gif, would appear here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"keep.png"});
}

TEST_F(ImageTest, SaveReplacesAnExistingFile) {
    ASSERT_TRUE(makePicture(8, 8, false)->saveToFile(path("pic.png")));
    // A different size from the first save, so a file that was not replaced would still decode as
    // 8 wide.
    ASSERT_TRUE(makePicture(20, 10, false)->saveToFile(path("pic.png")));
    Image* decoded = Image::createWithFile(path("pic.png"));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 20);
}

TEST_F(ImageTest, FlipVerticallyReversesRows) {
    // One pixel to a row, so rows start at offsets 0, 4 and 8. With three rows the middle one must
    // stay in place.
    std::vector<uint8_t> pixels = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    Image* image = Image::createWithRGBAData(1, 3, pixels);
    image->flipVertically();
    EXPECT_EQ(image->getData()[0], 3);
    EXPECT_EQ(image->getData()[4], 2);
    EXPECT_EQ(image->getData()[8], 1);
}

// Writes the picture with libpng, Adam7-interlaced.
std::vector<uint8_t> interlacedPng(const Image* image) {
    return writtenWithLibpng([&](png_structp png, png_infop info) {
        const auto width = static_cast<png_uint_32>(image->getWidth());
        const auto height = static_cast<png_uint_32>(image->getHeight());
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        // All the row pointers are collected first, because png_write_image() goes over the rows
        // once for each interlace pass. The const_cast is there for libpng's parameter type; the
        // pixels are just read.
        std::vector<png_bytep> rows;
        for (png_uint_32 y = 0; y < height; ++y) {
            rows.push_back(const_cast<png_bytep>(image->getData()) +
                           static_cast<size_t>(y) * width * 4);
        }
        png_write_image(png, rows.data());
    });
}

TEST_F(ImageTest, InterlacedPngDecodesToTheSamePixels) {
    // Small sizes leave some of the seven passes empty.
    const int sizes[][2] = {{2, 2}, {3, 9}, {9, 2}, {37, 23}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
        Image* original = makePicture(size[0], size[1], true);
        const std::vector<uint8_t> bytes = interlacedPng(original);
        Image* decoded = Image::createWithData(bytes.data(), bytes.size(), "interlaced");
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->getWidth(), size[0]);
        ASSERT_EQ(decoded->getHeight(), size[1]);
        EXPECT_EQ(
            std::vector<uint8_t>(decoded->getData(), decoded->getData() + decoded->getDataLen()),
            std::vector<uint8_t>(original->getData(),
                                 original->getData() + original->getDataLen()));
    }
    // Checked after all the sizes: decoding an interlaced picture must not log a warning either.
    EXPECT_TRUE(m_logged.empty());
}

// Found by fuzzing: a file broken after its first passes once leaked the passes' pixels (the
// sanitizer build's leak check shows it).
TEST_F(ImageTest, InterlacedPngBrokenInALaterPassIsRefused) {
    Image* original = makePicture(37, 23, true);
    const std::vector<uint8_t> bytes = interlacedPng(original);
    // The last cut removes the 12-byte end chunk, the 4-byte checksum of the image data and the
    // last 4 bytes of that data, so it breaks off at the very end of the stream.
    for (size_t cut : {bytes.size() * 3 / 5, bytes.size() * 4 / 5, bytes.size() - 20}) {
        SCOPED_TRACE(cut);
        m_logged.clear();
        EXPECT_EQ(Image::createWithData(bytes.data(), cut, "cut interlaced"), nullptr);
        ASSERT_EQ(m_logged.size(), 1u);
        EXPECT_NE(lastLog().find("truncated or corrupt"), std::string::npos) << lastLog();
    }
}

// Appends length, type, data and checksum, in that order. `type` must have four characters. Empty
// data is allowed and gives a chunk of 12 bytes.
void appendPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const size_t start = png.size();
    png.resize(start + 8);
    // The length counts the data alone, while the checksum below covers the type as well.
    putBigEndian32(png, start, static_cast<uint32_t>(data.size()));
    std::memcpy(png.data() + start + 4, type, 4);
    png.insert(png.end(), data.begin(), data.end());
    png.resize(png.size() + 4);
    // Computed once the data is in place. data() is fetched again here because the vector may have
    // moved when it grew.
    const uLong crc = crc32(0, png.data() + start + 4, static_cast<uInt>(data.size() + 4));
    putBigEndian32(png, png.size() - 4, static_cast<uint32_t>(crc));
}

// A PNG whose header claims an RGBA picture of the given size, followed by the image data given
// (the file then ends, with no end chunk).
std::vector<uint8_t> pngHeaderWith(uint32_t width, uint32_t height, bool interlaced,
                                   const std::vector<uint8_t>& imageData) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Bytes left at 0 choose the standard compression and filter methods. The ones set below are 8
    // bits per channel, colour type 6 (RGBA) and, in the last byte, Adam7 interlacing.
    std::vector<uint8_t> header(13, 0);
    putBigEndian32(header, 0, width);
    putBigEndian32(header, 4, height);
    header[8] = 8;
    header[9] = 6;
    header[12] = interlaced ? 1 : 0;
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", imageData);
    return png;
}

// Rows of zeros, compressed as a PNG's image data would be.
std::vector<uint8_t> zeroRows(size_t rowBytes, size_t rows) {
    // Each row has one extra byte in front for its filter type, and 0 there means unfiltered. Two
    // hundred rows of 65536 bytes make 13107400 bytes before compression.
    const std::vector<uint8_t> raw((rowBytes + 1) * rows, 0);
    // Room for the worst case; compress2() then sets `size` to the length really used, and the
    // vector is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    packed.resize(size);
    return packed;
}

// Callers fill this by position, as in {false, true, true}, so the order of the fields matters.
struct JpegCoding {
    bool progressive = false;
    bool arithmetic = false;
    // A uniform grey compresses to almost nothing; a pattern needs data in every row.
    bool patterned = false;
};

std::vector<uint8_t> jpegOf(int width, int height, JpegCoding coding) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    // The standard handler ends the process on an error, so no failure is returned from here.
    // `error` must live as long as `cinfo`, which points to it.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null pointer passed in, libjpeg allocates the buffer and updates `out` and `size`.
    // Their final values are there after jpeg_finish_compress(), and the buffer is the caller's to
    // free.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs the input colour space set before it, and resets the coding parameters, so arithmetic
    // and progressive coding are chosen after it.
    jpeg_set_defaults(&cinfo);
    cinfo.arith_code = coding.arithmetic ? TRUE : FALSE;
    if (coding.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 128);
    // jpeg_write_scanlines() advances next_scanline, which ends the loop and also serves as the
    // row number in the pattern.
    while (cinfo.next_scanline < cinfo.image_height) {
        if (coding.patterned) {
            for (size_t x = 0; x < row.size(); ++x) {
                row[x] = static_cast<uint8_t>((x * 7 + cinfo.next_scanline * 13) & 0xFF);
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(out, out + size);
    free(out);
    jpeg_destroy_compress(&cinfo);
    return bytes;
}

std::vector<uint8_t> progressiveJpeg(int width, int height) {
    return jpegOf(width, height, {true, false, false});
}

TEST_F(ImageTest, ArithmeticCodedDataEndingEarlyIsRefusedAndWholeFilesDecode) {
    // Rows of blocks that the coded data never reaches decode from zeros without a warning: a
    // file of about a hundred bytes would fill 1297 x 16384 pixels.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool decodes;
    };
    // The broken cases are complete small files whose header claims more rows than were coded. The
    // whole ones guard against refusing too much: 300 x 16 is a single row of 16-pixel units at
    // libjpeg's default colour sampling, so its data ends in the first row and it must still
    // decode.
    const std::vector<Case> cases = {
        {"sequential, 8 of 16384 rows", jpegClaiming(jpegOf(1297, 8, {false, true}), 1297, 16384),
         false},
        {"progressive, 8 of 16384 rows", jpegClaiming(jpegOf(1297, 8, {true, true}), 1297, 16384),
         false},
        {"patterned, 64 of 640 rows", jpegClaiming(jpegOf(64, 64, {false, true, true}), 64, 640),
         false},
        {"whole sequential", jpegOf(200, 120, {false, true, true}), true},
        {"whole progressive", jpegOf(200, 120, {true, true, true}), true},
        {"whole, one row of blocks", jpegOf(300, 16, {false, true, true}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_logged.clear();
        Image* image = Image::createWithData(c.bytes.data(), c.bytes.size(), "arith");
        EXPECT_EQ(image != nullptr, c.decodes) << lastLog();
        if (!c.decodes) {
            EXPECT_NE(lastLog().find("coded data ends"), std::string::npos) << lastLog();
        }
    }
}

TEST_F(ImageTest, APixelBudgetRefusesLargerPicturesByTheirHeader) {
    const std::vector<uint8_t> png = encoded(makePicture(40, 30, false), ImageFormat::PNG, false);
    const std::vector<uint8_t> jpeg = encoded(makePicture(40, 30, false), ImageFormat::JPEG, false);
    for (const auto* bytes : {&png, &jpeg}) {
        // The budget is inclusive: 1200 pixels pass with 1200 allowed and are refused with 1199.
        EXPECT_NE(Image::createWithData(bytes->data(), bytes->size(), "at", 40 * 30), nullptr);
        m_logged.clear();
        EXPECT_EQ(Image::createWithData(bytes->data(), bytes->size(), "over", 40 * 30 - 1),
                  nullptr);
        EXPECT_NE(lastLog().find("more than the 1199 allowed"), std::string::npos) << lastLog();
    }
}

#ifdef __SANITIZE_ADDRESS__
// The macro is the one GCC sets when the address sanitizer is on; a compiler that does not set it
// gets false.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The other two fields mean something just when `exited` is true, so callers assert that first. A
// default-made value stands for a failed run.
struct ChildDecode {
    bool exited = false;
    bool decoded = false;
    long peakGrowthKiB = 0;
};

// Decodes the bytes in a child process and reports how far its peak resident memory rose, so
// that the measure is of this one decode and the test program is spared what it touches.
ChildDecode decodeInAChild(const std::vector<uint8_t>& bytes) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        Image* image = Image::createWithData(bytes.data(), bytes.size(), "claimed");
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is a high-water mark, in KiB on Linux. It does not fall, so a decode that
        // stays below the child's earlier peak reads as no growth.
        const long growth = after.ru_maxrss - before.ru_maxrss;
        const ssize_t written = write(channel[1], &growth, sizeof growth);
        // _exit() skips the exit handlers and the buffered output that the child copied from the
        // test program. The code is 1 for decoded, 0 for refused and 2 when the measure could not
        // be sent.
        _exit(written == sizeof growth ? (image ? 1 : 0) : 2);
    }
    // The parent's copy of the write end must be closed before reading; otherwise a child that
    // dies without writing would leave the read below waiting for ever.
    close(channel[1]);
    ChildDecode result;
    // The `::` is needed because the variable being declared is itself named `read` and hides the
    // function.
    const bool read = ::read(channel[0], &result.peakGrowthKiB, sizeof result.peakGrowthKiB) ==
                      static_cast<ssize_t>(sizeof result.peakGrowthKiB);
    close(channel[0]);
    int status = 0;
    // A failed fork, a child killed by a signal, exit code 2 and a short read all leave `exited`
    // false, so a crash is not mistaken for a refusal.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) < 2 && read) {
        result.exited = true;
        result.decoded = WEXITSTATUS(status) == 1;
    }
    return result;
}

TEST_F(ImageTest, AHeaderClaimingAHugePictureCostsOnlyTheRowsTheFileHolds) {
    const std::vector<uint8_t> baseline =
        encoded(makePicture(40, 30, false), ImageFormat::JPEG, false);
    // A zlib header and the start of a stored block that never comes.
    const std::vector<uint8_t> noRows = {0x78, 0x01, 0x00, 0x00, 0x80};
    const std::vector<uint8_t> fiftyBytes = pngHeaderWith(16384, 16384, false, noRows);
    // 8 bytes of signature, 25 of header chunk, and 12 of framing around the 5 bytes of image
    // data.
    ASSERT_EQ(fiftyBytes.size(), 50u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // libjpeg reserves a progressive picture's whole coefficients and touches them as scans
        // decode; the address sanitizer's shadow of that reservation counts as resident.
        bool reservesTheWholePicture = false;
    };
    const std::vector<Case> cases = {
        {"50-byte PNG", fiftyBytes},
        {"50-byte interlaced PNG", pngHeaderWith(16384, 16384, true, noRows)},
        {"PNG holding 200 of its rows",
         pngHeaderWith(16384, 16384, false, zeroRows(16384 * 4, 200))},
        {"baseline JPEG", jpegClaiming(baseline, 16384, 16384)},
        {"progressive JPEG", jpegClaiming(progressiveJpeg(48, 32), 16384, 16384), true},
    };
    // 64 MiB, against the 1 GiB that 16384 x 16384 pixels of four bytes would take. The PNG with
    // 200 real rows needs 12.5 MiB for them and so fits.
    const long limitKiB = 64 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildDecode result = decodeInAChild(c.bytes);
        ASSERT_TRUE(result.exited);
        EXPECT_FALSE(result.decoded);
        // The outcome is checked in every case; just the memory limit is dropped, and just for the
        // progressive picture in a sanitizer build.
        if (!(c.reservesTheWholePicture && kAddressSanitizer)) {
            EXPECT_LT(result.peakGrowthKiB, limitKiB);
        }
    }

    // The measure sees pixels that really decode: a whole 2048 x 2048 picture is 16 MiB of them.
    const std::vector<uint8_t> whole = pngHeaderWith(2048, 2048, false, zeroRows(2048 * 4, 2048));
    std::vector<uint8_t> complete = whole;
    // pngHeaderWith() stops after the image data, and without an end chunk the picture would be
    // refused as truncated.
    appendPngChunk(complete, "IEND", {});
    const ChildDecode real = decodeInAChild(complete);
    ASSERT_TRUE(real.exited);
    EXPECT_TRUE(real.decoded);
    // A little under the full 16 MiB, as some of the pages may already have been resident before
    // the decode.
    EXPECT_GE(real.peakGrowthKiB, 15 * 1024);
}

}  // namespace
