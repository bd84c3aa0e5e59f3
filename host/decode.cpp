// Image and sound file decoding.
#include <cstdint>
#include <cstdlib>

#include "host/grow.h"
#include "host/heap.h"
#include "host/host.h"
#include "host/wav.h"

#include <stb_image.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

// Decodes the Ogg Vorbis stream of an open file (left open) to interleaved
// 16-bit samples; null on any failure, outputs untouched then.
unsigned char* LoadOGG(FILE* f, int* length, int* channels, int* format, int* hertz) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_file(f, 0, &error, nullptr);
    if (!v) return nullptr;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    int chans = info.channels;
    if (chans <= 0) {
        stb_vorbis_close(v);
        return nullptr;
    }
    const size_t block = size_t(chans) * 4096;  // samples
    size_t cap = block, used = 0;
    short* buf = static_cast<short*>(std::malloc(cap * sizeof(short)));
    long long frames = 0;
    while (buf) {
        int n = stb_vorbis_get_frame_short_interleaved(v, chans, buf + used, int(cap - used));
        if (n <= 0) break;
        frames += n;
        used += size_t(chans) * size_t(n);
        if (frames > 0x7fffffff / 2 / chans) {  // length and byte size must fit an int
            std::free(buf);
            buf = nullptr;
            break;
        }
        if (cap - used < block && !bb_double_or_free(buf, cap)) break;
    }
    stb_vorbis_close(v);
    if (!buf) return nullptr;
    *length = int(frames);
    *channels = chans;
    *format = 2;
    *hertz = int(info.sample_rate);
    return reinterpret_cast<unsigned char*>(buf);
}

int BBGame::maxImageSide = 8192;

unsigned char* BBGame::LoadImageData(String path, int* width, int* height, int* components) {
    FILE* f = OpenFile(path, String("rb"));
    if (!f) return nullptr;
    // The header alone first: an image larger than any texture the renderer
    // makes is refused before its pixels take memory and time.
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = nullptr;
    if (stbi_info_from_file(f, &w, &h, &n) && w > 0 && h > 0 && w <= maxImageSide && h <= maxImageSide)
        pixels = stbi_load_from_file(f, width, height, components, 0);
    std::fclose(f);
    gc_force_sweep = true;
    bb_heap_NoteLoad();
    return pixels;
}

unsigned char* BBGame::LoadAudioData(String path, int* length, int* channels, int* format,
                                     int* hertz) {
    FILE* f = OpenFile(path, String("rb"));
    if (!f) return nullptr;
    String lower = path.ToLower();
    unsigned char* data = nullptr;
    if (lower.EndsWith(String(".wav"))) {
        data = LoadWAV(f, length, channels, format, hertz);
    } else if (lower.EndsWith(String(".ogg"))) {
        data = LoadOGG(f, length, channels, format, hertz);
    }
    std::fclose(f);
    gc_force_sweep = true;
    bb_heap_NoteLoad();
    return data;
}
