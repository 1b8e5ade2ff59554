// libjpeg reports errors by longjmp: decodeJpegRows holds no C++ object with a destructor.
#include "MediaCheck.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>

#include <jpeglib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>

namespace content_test {

namespace {

// base must stay the first member: libjpeg knows only the jpeg_error_mgr, and jpegFail casts that
// pointer back to the whole trap. The message lives here, in the caller's object, so it can still
// be read after decodeJpegRows has returned.
struct JpegTrap {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return to it. The text is therefore formatted first,
// while info is still intact, and the jump then makes setjmp in decodeJpegRows return 1.
void jpegFail(j_common_ptr info) {
    JpegTrap* trap = reinterpret_cast<JpegTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    longjmp(trap->jump, 1);
}

// With rgb null only reads the size; otherwise decodes into rgb, which holds width x height x 3.
const char* decodeJpegRows(FILE* fp, JpegTrap* trap, int* width, int* height, uint8_t* rgb) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&trap->base);
    trap->base.error_exit = jpegFail;
    // The jump target is set before the first libjpeg call that can fail. setjmp returns 0 on the
    // way in; an error in any later call comes back here with 1, and the decoder is released.
    if (setjmp(trap->jump)) {
        jpeg_destroy_decompress(&info);
        return trap->message;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, fp);
    jpeg_read_header(&info, TRUE);
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (!rgb) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    // This must follow jpeg_read_header, which sets the default output. Asking for RGB makes a
    // grey picture fill three bytes a pixel too, as the caller's buffer expects.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the
        // next row: at width 10, row 2 starts at byte 60.
        JSAMPROW row = rgb + static_cast<size_t>(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

// The index is the four-bit field of a frame header, so it stays within 0 to 15. Index 9 gives
// 128000 bits a second; 0 and 15 give 0, which walkMp3 rejects.
int mp3Bitrate(int index) {
    static const int kbps[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                 112, 128, 160, 192, 224, 256, 320, 0};
    return kbps[index] * 1000;
}

}  // namespace

bool decodePng(const std::string& file, Picture& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = file + ": " + image.message;
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The file's own alpha flag has to be read before format is overwritten, because
    // PNG_FORMAT_RGBA carries that flag itself. PNG_IMAGE_SIZE then depends on the new format and
    // gives four bytes a pixel.
    out.hasAlphaChannel = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = file + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool decodeJpeg(const std::string& file, Picture& out, std::string& error) {
    FILE* fp = fopen(file.c_str(), "rb");
    if (!fp) {
        error = file + ": cannot open";
        return false;
    }
    JpegTrap trap;
    int width = 0, height = 0;
    // The first pass only learns the size, so that the pixel vector can be allocated here, outside
    // the function that longjmp may leave. The rewind is needed because that pass has already
    // consumed part of the file.
    const char* failure = decodeJpegRows(fp, &trap, &width, &height, nullptr);
    std::vector<uint8_t> rgb;
    if (!failure) {
        rgb.assign(static_cast<size_t>(width) * height * 3, 0);
        rewind(fp);
        failure = decodeJpegRows(fp, &trap, &width, &height, rgb.data());
    }
    fclose(fp);
    if (failure) {
        error = file + ": " + failure;
        return false;
    }
    out.width = width;
    out.height = height;
    out.hasAlphaChannel = false;
    // Three bytes a pixel become four, so 6 bytes of RGB grow to 8, with alpha set to 255
    // throughout.
    out.rgba.resize(rgb.size() / 3 * 4);
    for (size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
        out.rgba[j] = rgb[i];
        out.rgba[j + 1] = rgb[i + 1];
        out.rgba[j + 2] = rgb[i + 2];
        out.rgba[j + 3] = 255;
    }
    return true;
}

bool walkMp3(const std::string& file, Mp3Summary& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is reported here. An empty file gets past this
    // and ends at the check for no frames.
    if (!in.eof() && in.fail()) {
        error = file + ": cannot read";
        return false;
    }
    size_t pos = 0;
    if (data.size() >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        // The tag size is stored as four bytes of 7 bits each and leaves out the 10-byte tag
        // header. Size bytes 0, 0, 2, 1 mean 2 x 128 + 1 = 257, so the first frame is expected at
        // 267.
        pos = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 |
                    (data[9] & 0x7F));
    }
    static const int rates[3] = {44100, 48000, 32000};
    out = Mp3Summary{};
    while (pos < data.size()) {
        if (data.size() - pos < 4) {
            error = file + ": trailing bytes after the last frame at " + std::to_string(pos);
            return false;
        }
        const unsigned char* h = &data[pos];
        const bool sync = h[0] == 0xFF && (h[1] & 0xE0) == 0xE0;
        const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
        const int bitrate = mp3Bitrate(h[2] >> 4), rateIndex = (h[2] >> 2) & 3;
        // Version 3 is MPEG-1 and layer 1 is Layer III in the header's coding. Rejecting rateIndex
        // 3 also keeps the lookup in rates within its three elements.
        if (!sync || version != 3 || layer != 1 || bitrate == 0 || rateIndex == 3) {
            error =
                file + ": no valid MPEG-1 Layer III frame header at byte " + std::to_string(pos);
            return false;
        }
        const int rate = rates[rateIndex];
        if (out.sampleRate != 0 && rate != out.sampleRate) {
            error = file + ": sample rate changes at byte " + std::to_string(pos);
            return false;
        }
        out.sampleRate = rate;
        // The length includes the header, so pos lands on the next one. At 128000 bits a second
        // and 44100 Hz it is 417 bytes after truncation, or 418 with the padding bit set.
        const size_t length = 144 * static_cast<size_t>(bitrate) / rate + ((h[2] >> 1) & 1);
        if (pos + length > data.size()) {
            error = file + ": the last frame is cut short";
            return false;
        }
        pos += length;
        ++out.frames;
    }
    if (out.frames == 0) {
        error = file + ": no frames";
        return false;
    }
    // Each Layer III frame of MPEG-1 holds 1152 samples, so 100 frames at 44100 Hz last about 2.61
    // s.
    out.seconds = out.frames * 1152.0 / out.sampleRate;
    return true;
}

bool loadFont(const std::string& file, std::string& familyName, std::string& error) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, file.c_str(), 0, &face) == 0;
    if (!ok) {
        error = file + ": FreeType cannot open it";
    } else {
        familyName = face->family_name ? face->family_name : "";
        const FT_UInt glyph = FT_Get_Char_Index(face, 'A');
        // Glyph 0 means the font has no character for A. The pixel size must be set before the
        // glyph is loaded, and a bitmap width above 0 shows that something was drawn.
        ok = glyph != 0 && FT_Set_Pixel_Sizes(face, 0, 40) == 0 &&
             FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0 && face->glyph->bitmap.width > 0;
        if (!ok) {
            error = file + ": cannot render the letter A";
        }
        // The face is released before the library that owns it, and only on the branch where it
        // was opened.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace content_test
