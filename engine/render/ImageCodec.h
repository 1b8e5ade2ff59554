/* PNG and JPEG coding through libpng and libjpeg. Both libraries report errors by longjmp, so
 * every call into them lives in ImageCodec.c, in C, where no destructor can be skipped; the
 * callers get a status and a message. */
#ifndef ENGINE_RENDER_IMAGE_CODEC_H
#define ENGINE_RENDER_IMAGE_CODEC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    kImageCodecOk = 0,
    kImageCodecNotAPicture,
    kImageCodecTooLarge,
    kImageCodecCorrupt,
    kImageCodecUnsupported,
    kImageCodecNoMemory,
    kImageCodecWriteFailed
} ImageCodecStatus;

typedef struct {
    int width;
    int height;
    /* Set by the codec when a failure is found deep inside a library call. */
    ImageCodecStatus status;
    /* Filled on failure with what went wrong, for the log. */
    char message[160];
} ImageCodecInfo;

/* Room for one decoded row: rowBytes bytes at offset into the picture's pixels, which will be
 * totalBytes long once every row has decoded. Rows are asked for top first, each as it is about
 * to decode, so memory follows the rows a file really holds rather than the size its header
 * claims. A row's pointer is good until the next call (the buffer may move as it grows); NULL
 * refuses. */
typedef unsigned char* (*ImageCodecRow)(void* context, size_t offset, size_t rowBytes,
                                        size_t totalBytes);
/* Takes encoded bytes; returns 0 when they could not be written. */
typedef int (*ImageCodecWrite)(void* context, const unsigned char* bytes, size_t count);

typedef struct {
    /* zlib level 0..9. */
    int level;
    /* libpng filter mask (PNG_FILTER_* bits, or PNG_ALL_FILTERS). */
    int filters;
    /* zlib strategy (Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...). */
    int strategy;
} ImageCodecPngOptions;

/* Scans in a progressive JPEG beyond which the file is refused (a known way to make a tiny
 * file cost minutes of decoding). */
#define IMAGE_CODEC_MAX_JPEG_SCANS 256

/* "PNG", "JPEG" or NULL by the first bytes. */
const char* imageCodecDetect(const unsigned char* data, size_t size);

/* Decode to 8-bit RGBA (straight alpha; opaque where the file has none), rows top first.
 * Pictures wider or higher than maxDimension, or of more than maxPixels pixels, are refused
 * before any pixel allocation; so is coded data that ends while whole rows are still to come. An
 * interlaced PNG is decoded pass by pass into a buffer that grows with the data, then laid out
 * into its rows. */
ImageCodecStatus imageCodecDecodePng(const unsigned char* data, size_t size, int maxDimension,
                                     unsigned long long maxPixels, ImageCodecRow rowAt,
                                     void* rowContext, ImageCodecInfo* info);
ImageCodecStatus imageCodecDecodeJpeg(const unsigned char* data, size_t size, int maxDimension,
                                      unsigned long long maxPixels, ImageCodecRow rowAt,
                                      void* rowContext, ImageCodecInfo* info);

/* Encode 8-bit RGBA rows (top first). withAlpha 0 writes 8-bit RGB, dropping the alpha byte. */
ImageCodecStatus imageCodecEncodePng(const unsigned char* rgba, int width, int height,
                                     int withAlpha, const ImageCodecPngOptions* options,
                                     ImageCodecWrite write, void* writeContext,
                                     ImageCodecInfo* info);
/* Encode 8-bit RGBA rows as a baseline RGB JPEG of the given quality (1..100). */
ImageCodecStatus imageCodecEncodeJpeg(const unsigned char* rgba, int width, int height, int quality,
                                      ImageCodecWrite write, void* writeContext,
                                      ImageCodecInfo* info);

#ifdef __cplusplus
}
#endif

#endif
