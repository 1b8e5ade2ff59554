// libpng and libjpeg report errors by longjmp: the functions that call them hold no C++ object
// with a destructor across the jump.
#include "ImageFile.h"

#include <png.h>
#include <setjmp.h>
#include <stdio.h>

#include <jpeglib.h>

namespace content {

namespace {

// base must stay the first member: libjpeg hands back only a pointer to it, and jpegFail casts
// that pointer to the whole trap.
struct JpegErrorTrap {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which would end the process. The text is formatted before
// the jump, while the state it describes is still intact.
void jpegFail(j_common_ptr info) {
    JpegErrorTrap* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    // error_exit must not return to libjpeg; the jump resumes at the setjmp in jpegEncode with the
    // value 1.
    longjmp(trap->jump, 1);
}

// Returns 0 on success, otherwise a static description of what failed.
const char* pngEncode(FILE* fp, const uint8_t* rows, int width, int height, int channels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return "libpng: out of memory";
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng: out of memory";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng: encoding failed";
    }
    png_init_io(png, fp);
    png_set_compression_level(png, 6);
    // Unfiltered rows: the pack's drawn art (flat fills, soft gradients, repeated rows) then
    // deflates into longer matches, which makes the files about a sixth smaller than with
    // adaptive filtering and their decode faster (the loading screen's picture in about
    // two-thirds of the time, bench/png_bench); the decoded pixels are the same.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rows + stride * y);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

// The returned failure text lies in trap->message, so the trap belongs to the caller and outlives
// this call.
const char* jpegEncode(FILE* fp, const uint8_t* rows, int width, int height, int quality,
                       JpegErrorTrap* trap) {
    jpeg_compress_struct info;
    // The error manager has to be in place before jpeg_create_compress, which can itself report an
    // error.
    info.err = jpeg_std_error(&trap->base);
    trap->base.error_exit = jpegFail;
    if (setjmp(trap->jump)) {
        jpeg_destroy_compress(&info);
        return trap->message;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, fp);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

// Takes over fp and closes it on success and failure alike. fclose writes out what is still
// buffered, so a full disk may show only here; an encoding failure is reported in preference to
// it.
bool finish(FILE* fp, const char* failure, const std::string& file, std::string& error) {
    const bool closed = fclose(fp) == 0;
    if (failure) {
        error = file + ": " + failure;
        return false;
    }
    if (!closed) {
        error = file + ": write failed";
        return false;
    }
    return true;
}

}  // namespace

bool writePng(const std::string& file, const uint8_t* rows, int width, int height, int channels,
              std::string& error) {
    FILE* fp = fopen(file.c_str(), "wb");
    if (!fp) {
        error = file + ": cannot create";
        return false;
    }
    // The encoder runs while the arguments are evaluated, so it is done before finish closes the
    // file.
    return finish(fp, pngEncode(fp, rows, width, height, channels), file, error);
}

bool writeJpeg(const std::string& file, const uint8_t* rows, int width, int height, int quality,
               std::string& error) {
    FILE* fp = fopen(file.c_str(), "wb");
    if (!fp) {
        error = file + ": cannot create";
        return false;
    }
    JpegErrorTrap trap;
    return finish(fp, jpegEncode(fp, rows, width, height, quality, &trap), file, error);
}

}  // namespace content
