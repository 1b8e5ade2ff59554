// PNG decode and encode of screen-sized pictures: the engine's coder beside libpng at its
// default settings (zlib level 6, adaptive filtering), and the encode beside a plain copy plus
// CRC-32 of the same pixels.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace {

// Benchmarks the engine's PNG decoder and encoder against libpng on generated scenes, and checks
// that the engine's encoding keeps the colours. drawScene makes the pixels; screen, contentFile
// and screenImage build their data on first use and keep it, so competing benchmarks work on the
// same input. SummaryReporter stores a time under each benchmark's name, and main turns those
// times into ratios. main also encodes and decodes the screen picture once outside the benchmarks,
// and a mismatch makes the exit status 1.
constexpr int kScreenWidth = 1136;
constexpr int kScreenHeight = 640;
constexpr int kContentWidth = 1136;
constexpr int kContentHeight = 768;

// What a frame of the game looks like: a backdrop that comes from a JPEG (with the coder's
// fine noise), soft-edged round shapes, flat buttons, a striped cloth and a little drawn
// detail; opaque, as a screen picture is.
std::vector<uint8_t> drawScene(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Integer arithmetic keeps each channel in a byte without a clamp: red reaches at most
            // 170 + 59 + 8 = 237, and blue falls no lower than 250 - 29 - 9 = 212.
            p[0] = static_cast<uint8_t>(170 + 60 * y / height + ((x / 9 + y / 7) % 3) * 4);
            p[1] = static_cast<uint8_t>(220 - 40 * y / height);
            p[2] = static_cast<uint8_t>(250 - 30 * x / width - ((x / 5) % 4) * 3);
            p[3] = 255;
        }
    }
    {
        // Sends the gradient through a JPEG encode and decode, so the PNG coders meet the small
        // irregularities of a real photograph and not a pattern that compresses too well.
        engine::Image* backdrop = engine::Image::createWithRGBAData(width, height, rgba);
        std::vector<uint8_t> jpeg;
        backdrop->encode(engine::ImageFormat::JPEG, false, jpeg);
        engine::Image* decoded = engine::Image::createWithData(jpeg.data(), jpeg.size(), "bg");
        // The pixels are copied out before the drain below, which gives up the pool's hold on both
        // images. The painting loop relies on the decoded picture still having width * height * 4
        // bytes.
        rgba.assign(decoded->getData(), decoded->getData() + decoded->getDataLen());
        engine::AutoreleasePool::getInstance().drain();
    }
    // A shaded circle: centre, radius and colour at the centre, in pixels of the scene.
    struct Disc {
        float x, y, r;
        uint8_t c[3];
    };
    // The positions are fixed and don't scale with width and height. Where discs overlap, a later
    // entry is painted over an earlier one.
    const Disc discs[] = {{300, 320, 180, {250, 200, 120}}, {620, 300, 140, {240, 120, 150}},
                          {860, 420, 90, {120, 200, 240}},  {180, 520, 60, {250, 250, 250}},
                          {980, 160, 70, {200, 90, 60}},    {520, 560, 40, {90, 180, 90}}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Works on floats so that the layers below can blend without rounding at each step.
            // Their order is the painting order: cloth, discs, button, thin lines.
            float r = p[0], g = p[1], b = p[2];
            if (y > height * 3 / 4) {
                // A tablecloth: broad stripes with a soft weave.
                const bool stripe = ((x / 24) + (y / 24)) % 2 == 0;
                r = stripe ? 230.f : 250.f;
                g = stripe ? 90.f : 240.f;
                b = stripe ? 90.f : 240.f;
                r -= ((x + y) % 6 == 0) ? 12.f : 0.f;
            }
            for (const Disc& d : discs) {
                const float distance = std::hypot(x - d.x, y - d.y);
                // Share of the pixel the disc covers, falling from 1 to 0 over the last pixel of
                // the radius: with r = 180, a distance of 179.5 gives 0.5.
                const float cover = std::fmin(1.f, std::fmax(0.f, d.r - distance));
                if (cover > 0.f) {
                    // Darkens the disc from full colour at the centre to 0.65 of it at the rim.
                    const float shade = 1.f - 0.35f * distance / d.r;
                    r = r * (1 - cover) + d.c[0] * shade * cover;
                    g = g * (1 - cover) + d.c[1] * shade * cover;
                    b = b * (1 - cover) + d.c[2] * shade * cover;
                }
            }
            if (x > 20 && x < 120 && y > 20 && y < 120) {
                r = 255.f;
                g = 180.f;
                b = 40.f;
            }
            // The remainder is negative left of x = 700, hence the abs: x = 699 gives -1 and
            // belongs to a line, as do 700 and 701. The lines repeat every 37 columns.
            if (std::abs((x - 700) % 37) < 2 && y > 100 && y < 200) {
                r = g = b = 60.f;
            }
            p[0] = static_cast<uint8_t>(std::fmin(255.f, std::fmax(0.f, r)));
            p[1] = static_cast<uint8_t>(std::fmin(255.f, std::fmax(0.f, g)));
            p[2] = static_cast<uint8_t>(std::fmin(255.f, std::fmax(0.f, b)));
            p[3] = 255;
        }
    }
    return rgba;
}

// libpng's write callback. The io pointer is the output vector that encodeWithLibpngDefaults hands
// to png_set_write_fn, and each block is added at its end.
void appendBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// libpng as most programs call it: nothing set but the picture.
std::vector<uint8_t> encodeWithLibpngDefaults(const std::vector<uint8_t>& rgba, int width,
                                              int height, bool withAlpha) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in a call below ends in this
    // branch, which frees the structs and returns an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (!withAlpha) {
        // The rows always hold four bytes a pixel; on writing, the filler setting makes libpng
        // skip the fourth. It depends on the colour type in the header, so it comes after
        // png_write_info.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < height; ++y) {
        png_write_row(png, &rgba[static_cast<size_t>(y) * width * 4]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Read position in a PNG file held in memory. bytes is borrowed, and the read callback moves
// offset forward by what it has delivered.
struct Source {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

// Returns four bytes a pixel whatever the colour type of the file, or an empty vector if libpng
// reports an error.
std::vector<uint8_t> decodeWithLibpngDefaults(const std::vector<uint8_t>& file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    Source source{&file, 0};
    // libpng takes a plain function pointer, so the lambda captures nothing and finds its Source
    // through the io pointer.
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t count) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::memcpy(out, s->bytes->data() + s->offset, count);
        s->offset += count;
    });
    png_read_info(png, info);
    // These four settings bring palette, grey, 16-bit and RGB files to 8-bit RGBA; the filler adds
    // an opaque alpha only where the file has none. The buffer size below counts on them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has to follow the settings above, as it makes libpng work out the row layout that they lead
    // to.
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    pixels.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        // The rows point into one block, so pixels must not be resized from here until the image
        // has been read.
        rows[y] = &pixels[static_cast<size_t>(y) * width * 4];
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

// Drawn once, on the first call. The encoders, the copy benchmark and the final check in main
// share these pixels.
const std::vector<uint8_t>& screen() {
    static const std::vector<uint8_t> pixels = drawScene(kScreenWidth, kScreenHeight);
    return pixels;
}

// Made by libpng and not by the engine, so both decoders read the same file with libpng's default
// compression.
const std::vector<uint8_t>& contentFile() {
    // Content pictures keep their alpha channel.
    static const std::vector<uint8_t> file = encodeWithLibpngDefaults(
        drawScene(kContentWidth, kContentHeight), kContentWidth, kContentHeight, true);
    return file;
}

engine::Image* screenImage() {
    static engine::Image* image = [] {
        engine::Image* made =
            engine::Image::createWithRGBAData(kScreenWidth, kScreenHeight, screen(), false);
        // The extra reference keeps the image alive through the pool drains in the other
        // benchmarks and in main. It is not given back, as the image serves until the program
        // ends.
        made->retain();
        return made;
    }();
    return image;
}

void DecodeContentPng_Engine(benchmark::State& state) {
    const std::vector<uint8_t>& file = contentFile();
    for (auto _ : state) {
        engine::Image* image = engine::Image::createWithData(file.data(), file.size(), "bench");
        benchmark::DoNotOptimize(image);
        // Draining in each iteration keeps decoded images from piling up. It also puts the freeing
        // inside the time, as it is for the libpng version, whose vector dies in each iteration.
        engine::AutoreleasePool::getInstance().drain();
    }
}

void DecodeContentPng_LibpngDefaults(benchmark::State& state) {
    const std::vector<uint8_t>& file = contentFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeWithLibpngDefaults(file));
    }
}

void EncodeScreenPng_Engine(benchmark::State& state) {
    std::vector<uint8_t> out;
    for (auto _ : state) {
        screenImage()->encode(engine::ImageFormat::PNG, false, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Size of the last encoded file, shown beside the time so that speed can be weighed against
    // compression.
    state.counters["bytes"] = static_cast<double>(out.size());
}

void EncodeScreenPng_LibpngDefaults(benchmark::State& state) {
    std::vector<uint8_t> out;
    for (auto _ : state) {
        out = encodeWithLibpngDefaults(screen(), kScreenWidth, kScreenHeight, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// A yardstick for the encoder: the time to copy the 1136 * 640 * 4 = 2908160 bytes and run a
// checksum over them, with no filtering or compression.
void CopyAndCrc32Screen(benchmark::State& state) {
    std::vector<uint8_t> copy(screen().size());
    for (auto _ : state) {
        std::memcpy(copy.data(), screen().data(), copy.size());
        benchmark::DoNotOptimize(crc32(0, copy.data(), static_cast<uInt>(copy.size())));
    }
}

// The loading screen's picture, the one picture the first frame waits for (the path may be
// given in YUMBELLE_BENCH_PNG to time another file).
void DecodeLoadingPicture_Engine(benchmark::State& state) {
    const char* other = std::getenv("YUMBELLE_BENCH_PNG");
    const std::string path =
        other && *other ? other : YUMBELLE_CONTENT_DIR "/images/ui/android_loading.png";
    for (auto _ : state) {
        engine::Image* image = engine::Image::createWithFile(path);
        if (!image) {
            // SkipWithError only marks the run as failed, so the loop has to be left by hand
            // before the null image is used.
            state.SkipWithError(("cannot decode " + path).c_str());
            break;
        }
        benchmark::DoNotOptimize(image->getData());
        // Released directly in each iteration; unlike the createWithData benchmark, this one
        // doesn't go through the pool.
        image->release();
    }
}

// The macro registers each function under its own name. main looks the times up by those names as
// strings, so a renamed function needs the same change there, or its ratio silently disappears.
BENCHMARK(DecodeLoadingPicture_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeContentPng_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeContentPng_LibpngDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeScreenPng_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeScreenPng_LibpngDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyAndCrc32Screen)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_report_aggregates_only=true only the aggregates of repetitions
            // come here: their median stands for the run.
            if (run.run_type == Run::RT_Iteration) {
                // Each repetition overwrites the one before. The aggregates arrive after the
                // repetitions under the same run name, so the median replaces the last single
                // time.
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "median") {
                m_times[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a benchmark that didn't run, for example because of a filter; main tests for
    // that before it divides. Times are in the benchmark's own unit, milliseconds for each one
    // here.
    double time(const std::string& name) const {
        auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

// Compares red, green and blue and leaves alpha out, since the screen picture is written without
// it. Both buffers must hold whole four-byte pixels.
bool sameRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i += 4) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<uint8_t> ours;
    screenImage()->encode(engine::ImageFormat::PNG, false, ours);
    const std::vector<uint8_t> theirs =
        encodeWithLibpngDefaults(screen(), kScreenWidth, kScreenHeight, false);
    engine::Image* decoded = engine::Image::createWithData(ours.data(), ours.size(), "ours");
    // A file that can't be decoded counts as different, and the null test comes first so that its
    // pixels aren't touched.
    const bool identical =
        decoded && sameRgb(std::vector<uint8_t>(decoded->getData(),
                                                decoded->getData() + decoded->getDataLen()),
                           screen());
    const double encodeOurs = reporter.time("EncodeScreenPng_Engine");
    const double encodeTheirs = reporter.time("EncodeScreenPng_LibpngDefaults");
    const double decodeOurs = reporter.time("DecodeContentPng_Engine");
    const double decodeTheirs = reporter.time("DecodeContentPng_LibpngDefaults");
    const double copy = reporter.time("CopyAndCrc32Screen");
    std::printf(
        "\nscreen picture %d x %d RGB: engine %zu bytes, libpng defaults %zu bytes (%.3fx)\n",
        kScreenWidth, kScreenHeight, ours.size(), theirs.size(),
        static_cast<double>(ours.size()) / static_cast<double>(theirs.size()));
    if (encodeOurs > 0 && encodeTheirs > 0) {
        // Their time over ours, so 60 ms against 20 ms prints 3.00x.
        std::printf("encode: %.2fx faster than libpng defaults\n", encodeTheirs / encodeOurs);
    }
    if (encodeOurs > 0 && copy > 0) {
        std::printf("encode: %.1fx the time of a copy plus CRC-32 of the %zu-byte buffer\n",
                    encodeOurs / copy, screen().size());
    }
    if (decodeOurs > 0 && decodeTheirs > 0) {
        std::printf("decode %d x %d: %.2fx the speed of libpng defaults\n", kContentWidth,
                    kContentHeight, decodeTheirs / decodeOurs);
    }
    std::printf("decoded pixels identical to the source: %s\n", identical ? "yes" : "NO");
    engine::AutoreleasePool::getInstance().drain();
    benchmark::Shutdown();
    // The exit status depends on the pixels alone; a slow result doesn't make the program fail.
    return identical ? 0 : 1;
}
