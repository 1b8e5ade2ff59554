/*
 * Turns PNG and JPEG bytes into RGBA rows and RGBA rows back into bytes, over libpng and libjpeg,
 * holding no state between calls. A decoder checks the signature and the claimed size first, then
 * asks the caller's row callback where each finished row goes, top row first; an encoder hands its
 * output to the caller's write callback in pieces. Both libraries report failure by a callback
 * that must not return, so those handlers leave their message in the caller's ImageCodecInfo and
 * longjmp back into the function that started the work, which frees what it holds and returns a
 * status. A specific status has to be stored before the jump, or a general one is returned.
 */
#include "engine/render/ImageCodec.h"

/* jpeglib.h needs stdio.h before it. */
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>
#include <png.h>

/* Chunks libpng may decompress (iCCP, zTXt, ...) are capped so a small file cannot expand
 * into a large allocation. */
#define PNG_CHUNK_MALLOC_MAX (8u << 20)
/* Bounds how many ancillary chunks libpng keeps from one file, as the limit above bounds the size
   of each. */
#define PNG_CHUNK_CACHE_MAX 256
/* Ceiling given to libjpeg's memory manager, 1 GiB. It matters for progressive pictures, whose
   coefficients are held for the whole picture while the scans come in. */
#define JPEG_MAX_MEMORY (1L << 30)
/* Bytes of JPEG output gathered before each call of the write callback. */
#define JPEG_OUTPUT_BUFFER 65536

/* The format takes one %s at most, filled by `detail` (null reads as empty). A message too long
   for the field is cut, not overrun. */
static void setMessage(ImageCodecInfo* info, const char* format, const char* detail) {
    snprintf(info->message, sizeof info->message, format, detail ? detail : "");
}

/* The sides are compared before the product: once both fit an int, width * height cannot overflow
   64 bits. The limits are inclusive, so 16384 x 16384 passes with maxPixels at 268435456. The
   verdict is returned and not stored in info->status; only the message goes into `info`. */
static ImageCodecStatus checkDimensions(ImageCodecInfo* info, uint64_t width, uint64_t height,
                                        int maxDimension, unsigned long long maxPixels) {
    if (width == 0 || height == 0) {
        snprintf(info->message, sizeof info->message, "the header gives an empty %llu x %llu size",
                 (unsigned long long)width, (unsigned long long)height);
        return kImageCodecCorrupt;
    }
    if (width > (uint64_t)maxDimension || height > (uint64_t)maxDimension) {
        snprintf(info->message, sizeof info->message,
                 "the header claims %llu x %llu pixels, more than the limit of %d x %d",
                 (unsigned long long)width, (unsigned long long)height, maxDimension, maxDimension);
        return kImageCodecTooLarge;
    }
    if (width * height > maxPixels) {
        snprintf(info->message, sizeof info->message,
                 "the header claims %llu x %llu pixels, more than the %llu allowed here",
                 (unsigned long long)width, (unsigned long long)height, maxPixels);
        return kImageCodecTooLarge;
    }
    return kImageCodecOk;
}

/* Goes by the leading bytes alone. For JPEG the third byte is the 0xFF that opens the next marker,
   so two matching bytes are not enough. The result is a static string that the decoders compare by
   text, and NULL means neither kind. */
const char* imageCodecDetect(const unsigned char* data, size_t size) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && memcmp(data, pngSignature, 8) == 0) {
        return "PNG";
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return "JPEG";
    }
    return NULL;
}

/* ---- PNG ---- */

typedef struct {
    /* The encoded file, borrowed from the caller; used when decoding and left null when encoding. */
    const unsigned char* data;
    size_t size;
    /* Never passes `size`: pngRead checks before it advances, and its subtraction relies on that. */
    size_t offset;
    ImageCodecInfo* info;
    /* The caller's output callback and its context, set when encoding only. */
    ImageCodecWrite write;
    void* writeContext;
} PngStream;

/* The message is copied before the jump because the jump abandons libpng's frames. info->status is
   left alone, so code with a more exact reason than a corrupt file sets it before calling
   png_error. */
static void pngError(png_structp png, png_const_charp message) {
    PngStream* stream = (PngStream*)png_get_error_ptr(png);
    setMessage(stream->info, "%s", message);
    png_longjmp(png, 1);
}

/* Replaces libpng's default, which prints to stderr. A PNG with a warning still decodes, unlike a
   JPEG, where jpegEmitMessage turns warnings into failures. */
static void pngWarning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

/* libpng expects exactly `count` bytes or no return at all. Comparing with what is left avoids an
   overflowing sum: at offset 90 of 100, a request for 20 exceeds the remaining 10 and fails before
   anything is copied. */
static void pngRead(png_structp png, png_bytep out, png_size_t count) {
    PngStream* stream = (PngStream*)png_get_io_ptr(png);
    if (count > stream->size - stream->offset) {
        png_error(png, "the file ends early");
    }
    memcpy(out, stream->data + stream->offset, count);
    stream->offset += count;
}

/* Each byte is widened before its shift; a first byte of 0x80 or more, shifted as a plain int,
   would run into the sign bit. */
static uint32_t readBigEndian32(const unsigned char* p) {
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

/* The pixels of an interlaced picture's passes, stored one pass after another. The decoder's
 * copy is volatile: it changes between setjmp and a longjmp, and the error handler must free
 * its latest buffer (taking its address was not enough once the compiler inlined the growing
 * and kept the pointer in a register, leaking the buffer of a file that broke mid-pass). */
typedef struct {
    /* Heap buffer owned by the decoder, which frees it on success and in its error handler. `used`
       stays within `capacity`, and `capacity` within the limit given to appendPassRow. */
    unsigned char* bytes;
    size_t capacity;
    size_t used;
} PassPixels;

/* Appends one pass row, growing the buffer in steps that double from 1 MiB, never beyond
 * `limit`; 0 when there is no memory. */
static int appendPassRow(volatile PassPixels* passes, const unsigned char* row, size_t count,
                         size_t limit) {
    const size_t needed = passes->used + count;
    if (needed > limit) {
        return 0;
    }
    if (needed > passes->capacity) {
        const size_t capacity = passes->capacity;
        /* Example: a full 1 MiB buffer grows to 2 MiB, then 4 MiB, unless the limit is lower. A
           small picture gets its exact total at once, since the limit cuts the first step. */
        size_t next = capacity < ((size_t)1 << 20) ? ((size_t)1 << 20) : capacity * 2;
        unsigned char* grown;
        if (next < needed) {
            next = needed;
        }
        if (next > limit) {
            next = limit;
        }
        /* When realloc fails the old block is still valid and still in passes->bytes, so the
           decoder's error handler can free it. */
        grown = (unsigned char*)realloc(passes->bytes, next);
        if (!grown) {
            return 0;
        }
        passes->bytes = grown;
        passes->capacity = next;
    }
    memcpy(passes->bytes + passes->used, row, count);
    passes->used = needed;
    return 1;
}

/* Lays the seven passes' pixels, stored one pass after another, out into the picture's rows. */
static int scatterPasses(const unsigned char* passes, png_uint_32 width, png_uint_32 height,
                         ImageCodecRow rowAt, void* rowContext) {
    const size_t rowBytes = (size_t)width * 4;
    const size_t total = rowBytes * height;
    /* Byte offset of each pass in the packed buffer. For an 8 x 8 picture the passes hold 1, 1, 2,
       4, 8, 16 and 32 pixels, so they start at 0, 4, 8, 16, 32, 64 and 128 and end at 256, the
       picture's own size. */
    size_t passStart[7];
    size_t offset = 0;
    png_uint_32 y, k;
    int pass;
    for (pass = 0; pass < 7; ++pass) {
        passStart[pass] = offset;
        offset += (size_t)PNG_PASS_COLS(width, pass) * PNG_PASS_ROWS(height, pass) * 4;
    }
    for (y = 0; y < height; ++y) {
        /* A row pointer is used only until the next request, because the callback may move its
           buffer as it grows. The passes together cover each pixel once, so the row needs no
           clearing. */
        unsigned char* row = rowAt(rowContext, (size_t)y * rowBytes, rowBytes, total);
        if (!row) {
            return 0;
        }
        for (pass = 0; pass < 7; ++pass) {
            const png_uint_32 cols = PNG_PASS_COLS(width, pass);
            const png_uint_32 startRow = PNG_PASS_START_ROW(pass);
            const png_uint_32 rowStep = PNG_PASS_ROW_OFFSET(pass);
            const png_uint_32 startCol = PNG_PASS_START_COL(pass);
            const png_uint_32 colStep = PNG_PASS_COL_OFFSET(pass);
            const unsigned char* source;
            /* A narrow picture can have passes without columns. The test against startRow comes
               before the subtraction, which is unsigned and would wrap. */
            if (cols == 0 || y < startRow || (y - startRow) % rowStep != 0) {
                continue;
            }
            /* Example: in an 8 x 8 picture, row 6 for pass index 4 (first row 2, every 4th row) is
               that pass's row (6 - 2) / 4 = 1. With 4 columns its pixels start at 64 + 1 * 4 * 4 =
               80 and go to columns 0, 2, 4 and 6. */
            source = passes + passStart[pass] + (size_t)((y - startRow) / rowStep) * cols * 4;
            for (k = 0; k < cols; ++k) {
                memcpy(row + ((size_t)startCol + (size_t)k * colStep) * 4, source + (size_t)k * 4,
                       4);
            }
        }
    }
    return 1;
}

/* Plain pictures are decoded straight into the caller's rows; interlaced ones are gathered pass by
   pass and laid out at the end. After a failure the caller may already have been given rows, so
   what they hold must be thrown away. Width and height are filled in on success only. */
ImageCodecStatus imageCodecDecodePng(const unsigned char* data, size_t size, int maxDimension,
                                     unsigned long long maxPixels, ImageCodecRow rowAt,
                                     void* rowContext, ImageCodecInfo* info) {
    PngStream stream;
    png_structp png;
    png_infop pngInfo = NULL;
    /* Interlaced pictures only: one whole-width row for libpng, and the passes' pixels. */
    unsigned char* volatile scratch = NULL;
    volatile PassPixels passes = {NULL, 0, 0};
    size_t rowBytes, total;
    png_uint_32 width, height, y;
    int bitDepth, colorType, interlaceType, pass;
    ImageCodecStatus status;

    memset(info, 0, sizeof *info);
    if (!imageCodecDetect(data, size) || strcmp(imageCodecDetect(data, size), "PNG") != 0) {
        setMessage(info, "no PNG signature", NULL);
        return kImageCodecNotAPicture;
    }
    /* The first chunk must be IHDR; its size is checked before libpng allocates anything. */
    if (size < 33 || memcmp(data + 12, "IHDR", 4) != 0) {
        /* 33 bytes are the signature (8) and the whole IHDR chunk: length (4), type (4), data (13)
           and checksum (4). That makes the reads at 16 and 20 below lie inside the data. */
        setMessage(info, "the file ends before the picture header", NULL);
        return kImageCodecCorrupt;
    }
    status = checkDimensions(info, readBigEndian32(data + 16), readBigEndian32(data + 20),
                             maxDimension, maxPixels);
    if (status != kImageCodecOk) {
        return status;
    }

    memset(&stream, 0, sizeof stream);
    stream.data = data;
    stream.size = size;
    stream.info = info;
    /* The stream goes in as the error pointer, which is how pngError finds `info`; stream.info
       therefore has to be set before this call. */
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &stream, pngError, pngWarning);
    if (!png) {
        setMessage(info, "libpng could not start", NULL);
        return kImageCodecNoMemory;
    }
    pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, NULL, NULL);
        setMessage(info, "libpng could not start", NULL);
        return kImageCodecNoMemory;
    }
    /* Errors raised by libpng or by png_error from here on land here. Either buffer may still be
       null, which free accepts. A status stored before the jump wins; otherwise the file counts as
       corrupt. */
    if (setjmp(png_jmpbuf(png))) {
        free(scratch);
        free(passes.bytes);
        png_destroy_read_struct(&png, &pngInfo, NULL);
        return info->status != kImageCodecOk ? info->status : kImageCodecCorrupt;
    }
    /* The limits must be in place before png_read_info, which already reads the chunks that
       precede the pixels. */
    png_set_user_limits(png, (png_uint_32)maxDimension, (png_uint_32)maxDimension);
    png_set_chunk_cache_max(png, PNG_CHUNK_CACHE_MAX);
    png_set_chunk_malloc_max(png, PNG_CHUNK_MALLOC_MAX);
    png_set_read_fn(png, &stream, pngRead);

    png_read_info(png, pngInfo);
    png_get_IHDR(png, pngInfo, &width, &height, &bitDepth, &colorType, &interlaceType, NULL, NULL);
    status = checkDimensions(info, width, height, maxDimension, maxPixels);
    if (status != kImageCodecOk) {
        png_destroy_read_struct(&png, &pngInfo, NULL);
        return status;
    }
    /* From here to the filler, each colour type and depth is brought to 8-bit RGBA, the one layout
       the row callback is promised. */
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    /* A transparent colour or palette entry becomes real alpha. The filler below then adds an
       opaque 0xFF only to pictures that still have no alpha channel. */
    if (png_get_valid(png, pngInfo, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        /* Scales with rounding where png_set_strip_16 would drop the low byte: 0x00FF becomes 1,
           not 0. */
        png_set_scale_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    /* No interlace handling: libpng would want the whole picture in memory before the first
     * pass. Without it an interlaced file gives its passes' rows one after another. */
    png_read_update_info(png, pngInfo);
    rowBytes = (size_t)width * 4;
    total = rowBytes * height;
    /* Rows from the callback have room for rowBytes exactly, so a wider libpng row would write
       past them. */
    if (png_get_rowbytes(png, pngInfo) != rowBytes) {
        png_error(png, "unexpected pixel layout after conversion");
    }

    if (interlaceType == PNG_INTERLACE_NONE) {
        for (y = 0; y < height; ++y) {
            unsigned char* row = rowAt(rowContext, (size_t)y * rowBytes, rowBytes, total);
            if (!row) {
                /* Stored before png_error, or the handler would report a corrupt file instead of
                   missing memory. */
                info->status = kImageCodecNoMemory;
                png_error(png, "no memory for the pixels");
            }
            png_read_row(png, row, NULL);
        }
    } else {
        scratch = (unsigned char*)malloc(rowBytes);
        if (!scratch) {
            info->status = kImageCodecNoMemory;
            png_error(png, "no memory for a row");
        }
        for (pass = 0; pass < 7; ++pass) {
            /* Must agree with libpng about which passes are empty, or rows would be counted to the
               wrong pass. A picture 4 pixels wide has nothing in the second pass, which starts at
               column 4. */
            const size_t passRowBytes = (size_t)PNG_PASS_COLS(width, pass) * 4;
            const png_uint_32 passRows = PNG_PASS_ROWS(height, pass);
            if (passRowBytes == 0 || passRows == 0) {
                continue; /* libpng skips empty passes too */
            }
            for (y = 0; y < passRows; ++y) {
                png_read_row(png, scratch, NULL);
                /* The passes' sizes add up to exactly `total`, so this limit never refuses a row
                   of a well-formed layout. */
                if (!appendPassRow(&passes, scratch, passRowBytes, total)) {
                    info->status = kImageCodecNoMemory;
                    png_error(png, "no memory for the pixels");
                }
            }
        }
    }
    /* Reads on to the end chunk, so a file cut off after its pixels still fails. For an interlaced
       picture this happens before the caller is asked for any row. */
    png_read_end(png, NULL);
    if (passes.bytes && !scatterPasses(passes.bytes, width, height, rowAt, rowContext)) {
        info->status = kImageCodecNoMemory;
        png_error(png, "no memory for the pixels");
    }
    free(scratch);
    free(passes.bytes);
    png_destroy_read_struct(&png, &pngInfo, NULL);
    info->width = (int)width;
    info->height = (int)height;
    return kImageCodecOk;
}

/* The callback returns 0 for failure. The status is stored first so that the encoder's handler
   returns it rather than its general one. */
static void pngWrite(png_structp png, png_bytep bytes, png_size_t count) {
    PngStream* stream = (PngStream*)png_get_io_ptr(png);
    if (!stream->write(stream->writeContext, bytes, count)) {
        stream->info->status = kImageCodecWriteFailed;
        png_error(png, "the bytes could not be written");
    }
}

/* Has to exist although there is nothing to flush: given no function, libpng's default would treat
   the stream as a FILE. */
static void pngFlush(png_structp png) {
    (void)png;
}

/* `rgba` holds width * height * 4 bytes, top row first, whether or not alpha is written. A failure
   can come after part of the file has been passed to `write`, so the caller must discard what it
   received, as Image::encode does by clearing its vector. */
ImageCodecStatus imageCodecEncodePng(const unsigned char* rgba, int width, int height,
                                     int withAlpha, const ImageCodecPngOptions* options,
                                     ImageCodecWrite write, void* writeContext,
                                     ImageCodecInfo* info) {
    PngStream stream;
    png_structp png;
    png_infop pngInfo = NULL;
    int y;

    memset(info, 0, sizeof *info);
    memset(&stream, 0, sizeof stream);
    stream.info = info;
    stream.write = write;
    stream.writeContext = writeContext;
    if (width <= 0 || height <= 0) {
        setMessage(info, "nothing to encode", NULL);
        return kImageCodecUnsupported;
    }
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &stream, pngError, pngWarning);
    if (!png) {
        setMessage(info, "libpng could not start", NULL);
        return kImageCodecNoMemory;
    }
    pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_write_struct(&png, NULL);
        setMessage(info, "libpng could not start", NULL);
        return kImageCodecNoMemory;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &pngInfo);
        return info->status != kImageCodecOk ? info->status : kImageCodecCorrupt;
    }
    png_set_write_fn(png, &stream, pngWrite, pngFlush);
    png_set_compression_level(png, options->level);
    png_set_compression_strategy(png, options->strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, options->filters);
    /* 128 KiB of compressed data gathers before libpng passes it on, which keeps the calls of
       `write` few. */
    png_set_compression_buffer_size(png, 1u << 17);
    png_set_IHDR(png, pngInfo, (png_uint_32)width, (png_uint_32)height, 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, pngInfo);
    if (!withAlpha) {
        /* On write, a filler byte is stripped from each RGBA pixel. */
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    /* The step between rows is 4 bytes a pixel even for RGB output, since the input keeps its
       alpha byte until libpng strips it. */
    for (y = 0; y < height; ++y) {
        png_write_row(png, (png_const_bytep)(rgba + (size_t)y * (size_t)width * 4));
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &pngInfo);
    return kImageCodecOk;
}

/* ---- JPEG ---- */

typedef struct {
    /* Must stay the first member: libjpeg hands back a pointer to `base`, and the handlers cast it
       to the whole JpegError. */
    struct jpeg_error_mgr base;
    jmp_buf jump;
    ImageCodecInfo* info;
} JpegError;

/* libjpeg requires that this does not return. format_message is given no length, so info->message
   needs room for JMSG_LENGTH_MAX characters. */
static void jpegErrorExit(j_common_ptr cinfo) {
    JpegError* error = (JpegError*)cinfo->err;
    (*cinfo->err->format_message)(cinfo, error->info->message);
    longjmp(error->jump, 1);
}

/* Warnings mean corrupt or missing data (libjpeg would fill the gap with grey): refused. */
static void jpegEmitMessage(j_common_ptr cinfo, int level) {
    /* Negative levels are warnings; zero and above are trace messages and are dropped. */
    if (level < 0) {
        jpegErrorExit(cinfo);
    }
}

/* The scan's coded data ended (the decoder met a marker other than a restart) while whole rows
 * of blocks were still to decode. The Huffman decoder warns of that itself; the arithmetic one
 * decodes every missing row from zeros without a word, so a file of a hundred bytes could claim
 * and fill the largest picture allowed. The row being decoded and the one after it may
 * legitimately be coded in the bytes the decoder reads ahead, hence the two rows of slack. */
static int jpegScanDataEndedEarly(j_decompress_ptr cinfo) {
    /* Zero while no marker is waiting; 0xD0 to 0xD7 are the restart markers, which belong inside a
       scan. With 10 rows of blocks, a stop at row 7 is refused (7 + 2 < 10) and one at row 8 is
       let through. */
    const int marker = cinfo->unread_marker;
    return cinfo->arith_code && marker != 0 && !(marker >= 0xD0 && marker <= 0xD7) &&
           cinfo->input_iMCU_row + 2 < cinfo->total_iMCU_rows;
}

/* Called before every row of blocks a scan consumes and every row of pixels handed out. */
static void jpegProgress(j_common_ptr cinfo) {
    JpegError* error = (JpegError*)cinfo->err;
    if (!cinfo->is_decompressor) {
        return;
    }
    /* Each scan sends libjpeg over the picture's blocks again, so without a cap a small file with
       very many scans could cost unbounded time. */
    if (((j_decompress_ptr)cinfo)->input_scan_number > IMAGE_CODEC_MAX_JPEG_SCANS) {
        snprintf(error->info->message, sizeof error->info->message,
                 "a progressive picture with more than %d scans", IMAGE_CODEC_MAX_JPEG_SCANS);
        error->info->status = kImageCodecUnsupported;
        longjmp(error->jump, 1);
    }
    if (jpegScanDataEndedEarly((j_decompress_ptr)cinfo)) {
        snprintf(error->info->message, sizeof error->info->message,
                 "the coded data ends at row %u of %u rows of blocks",
                 (unsigned)((j_decompress_ptr)cinfo)->input_iMCU_row,
                 (unsigned)((j_decompress_ptr)cinfo)->total_iMCU_rows);
        error->info->status = kImageCodecCorrupt;
        longjmp(error->jump, 1);
    }
}

/* jpeg_std_error fills in the whole table, so the two replacements must follow it. libjpeg keeps
   the pointer, so `error` has to outlive the codec object that uses it. */
static void jpegInitErrors(JpegError* error, ImageCodecInfo* info) {
    jpeg_std_error(&error->base);
    error->base.error_exit = jpegErrorExit;
    error->base.emit_message = jpegEmitMessage;
    error->info = info;
}

ImageCodecStatus imageCodecDecodeJpeg(const unsigned char* data, size_t size, int maxDimension,
                                      unsigned long long maxPixels, ImageCodecRow rowAt,
                                      void* rowContext, ImageCodecInfo* info) {
    struct jpeg_decompress_struct cinfo;
    struct jpeg_progress_mgr progress;
    JpegError error;
    ImageCodecStatus status;
    size_t rowBytes, total;

    memset(info, 0, sizeof *info);
    if (!imageCodecDetect(data, size) || strcmp(imageCodecDetect(data, size), "JPEG") != 0) {
        setMessage(info, "no JPEG signature", NULL);
        return kImageCodecNotAPicture;
    }
    /* Zeroed before the setjmp so that destroying it in the handler is harmless even if
       jpeg_create_decompress itself fails. */
    memset(&cinfo, 0, sizeof cinfo);
    jpegInitErrors(&error, info);
    cinfo.err = &error.base;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return info->status != kImageCodecOk ? info->status : kImageCodecCorrupt;
    }
    jpeg_create_decompress(&cinfo);
    memset(&progress, 0, sizeof progress);
    progress.progress_monitor = jpegProgress;
    /* Set after creation, because jpeg_create_decompress clears the structure except for its error
       manager and client data; `mem` also exists only from then on. */
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = JPEG_MAX_MEMORY;
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    /* The header alone has been read here; the large working buffers come with
       jpeg_start_decompress, so an oversized picture is refused before they are made. */
    status = checkDimensions(info, cinfo.image_width, cinfo.image_height, maxDimension, maxPixels);
    if (status != kImageCodecOk) {
        jpeg_destroy_decompress(&cinfo);
        return status;
    }
    /* libjpeg has no conversion from these to RGB, so asking for RGBA would fail later with a less
       helpful message. */
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        setMessage(info, "CMYK pictures are not supported", NULL);
        jpeg_destroy_decompress(&cinfo);
        return kImageCodecUnsupported;
    }
    /* A libjpeg-turbo colour space that writes an opaque alpha byte itself. It has to follow
       jpeg_read_header, which resets the output format to a default. */
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    rowBytes = (size_t)cinfo.output_width * 4;
    total = rowBytes * cinfo.output_height;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rowAt(rowContext, (size_t)cinfo.output_scanline * rowBytes, rowBytes, total);
        if (!row) {
            /* This is outside any libjpeg callback, so it cleans up and returns directly instead
               of jumping. */
            setMessage(info, "no memory for the pixels", NULL);
            jpeg_destroy_decompress(&cinfo);
            return kImageCodecNoMemory;
        }
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    /* Reads on to the end marker and can still fail through the error handler, which is why the
       size is reported after it. */
    jpeg_finish_decompress(&cinfo);
    info->width = (int)cinfo.output_width;
    info->height = (int)cinfo.output_height;
    jpeg_destroy_decompress(&cinfo);
    return kImageCodecOk;
}

typedef struct {
    /* First member for the same reason as in JpegError: cinfo->dest is cast back to the whole
       structure. */
    struct jpeg_destination_mgr base;
    JOCTET buffer[JPEG_OUTPUT_BUFFER];
    ImageCodecWrite write;
    void* writeContext;
    JpegError* error;
} JpegDestination;

/* Called by libjpeg from jpeg_start_compress, before the first byte is produced. */
static void jpegInitDestination(j_compress_ptr cinfo) {
    JpegDestination* destination = (JpegDestination*)cinfo->dest;
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = JPEG_OUTPUT_BUFFER;
}

/* Sends the first `count` bytes of the buffer and returns only on success. An empty remainder is
   not offered to the callback. */
static void jpegWriteOrFail(j_compress_ptr cinfo, size_t count) {
    JpegDestination* destination = (JpegDestination*)cinfo->dest;
    if (count > 0 && !destination->write(destination->writeContext, destination->buffer, count)) {
        setMessage(destination->error->info, "the bytes could not be written", NULL);
        destination->error->info->status = kImageCodecWriteFailed;
        longjmp(destination->error->jump, 1);
    }
}

/* Called when the buffer is full, so the whole of it goes out whatever free_in_buffer says at that
   moment. Returning TRUE tells libjpeg to carry on without suspending. */
static boolean jpegEmptyOutputBuffer(j_compress_ptr cinfo) {
    JpegDestination* destination = (JpegDestination*)cinfo->dest;
    jpegWriteOrFail(cinfo, JPEG_OUTPUT_BUFFER);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = JPEG_OUTPUT_BUFFER;
    return TRUE;
}

/* Called from jpeg_finish_compress to send the partly filled buffer: with 65000 bytes free, 65536
   - 65000 = 536 are written. It does not run when encoding fails. */
static void jpegTermDestination(j_compress_ptr cinfo) {
    JpegDestination* destination = (JpegDestination*)cinfo->dest;
    jpegWriteOrFail(cinfo, JPEG_OUTPUT_BUFFER - destination->base.free_in_buffer);
}

ImageCodecStatus imageCodecEncodeJpeg(const unsigned char* rgba, int width, int height, int quality,
                                      ImageCodecWrite write, void* writeContext,
                                      ImageCodecInfo* info) {
    struct jpeg_compress_struct cinfo;
    JpegError error;
    JpegDestination* volatile destination = NULL;

    memset(info, 0, sizeof *info);
    if (width <= 0 || height <= 0) {
        setMessage(info, "nothing to encode", NULL);
        return kImageCodecUnsupported;
    }
    /* Owned by this function, not by libjpeg, which only borrows `base`; both the error handler
       and the normal end must free it. */
    destination = (JpegDestination*)calloc(1, sizeof(JpegDestination));
    if (!destination) {
        setMessage(info, "no memory for the output buffer", NULL);
        return kImageCodecNoMemory;
    }
    memset(&cinfo, 0, sizeof cinfo);
    jpegInitErrors(&error, info);
    cinfo.err = &error.base;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(destination);
        return info->status != kImageCodecOk ? info->status : kImageCodecWriteFailed;
    }
    jpeg_create_compress(&cinfo);
    destination->base.init_destination = jpegInitDestination;
    destination->base.empty_output_buffer = jpegEmptyOutputBuffer;
    destination->base.term_destination = jpegTermDestination;
    destination->write = write;
    destination->writeContext = writeContext;
    destination->error = &error;
    cinfo.dest = &destination->base;
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    /* Derives its settings from the input colour space, so that is set first. It also installs
       default quality tables, so jpeg_set_quality has to come after it. */
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        /* The cast drops const for libjpeg's row type; compression only reads the row. The alpha
           byte is skipped, so colours are stored as they stand. */
        JSAMPROW row = (JSAMPROW)(rgba + (size_t)cinfo.next_scanline * (size_t)width * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    /* Flushes the last bytes through jpegTermDestination, so a write failure can still jump to the
       handler from here; the destination must stay allocated until this returns. */
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    free(destination);
    return kImageCodecOk;
}
