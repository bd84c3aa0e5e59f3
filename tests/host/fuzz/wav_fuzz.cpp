// Fuzz target for the WAV reader: any input must give either null or a buffer
// whose frames fit in the input, and never crash, hang or over-allocate. The
// stdio reader (over the same bytes through fmemopen) must agree with the
// memory reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int length = -7, channels = -7, format = -7, hertz = -7;
    unsigned char* pcm = LoadWAVBytes(data, size, &length, &channels, &format, &hertz);
    uint64_t bytes = 0;
    if (pcm) {
        if (length < 0 || channels <= 0 || format <= 0) std::abort();
        bytes = uint64_t(length) * uint64_t(channels) * uint64_t(format);
        if (bytes > size) std::abort();
        // Touch every byte that the caller would hand to the audio device.
        volatile unsigned sum = 0;
        for (uint64_t i = 0; i < bytes; ++i) sum += pcm[i];
    } else if (length != -7 || channels != -7 || format != -7 || hertz != -7) {
        std::abort();  // a failure must leave the outputs alone
    }

    if (size > 0) {
        FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (f) {
            int l2 = -7, c2 = -7, f2 = -7, h2 = -7;
            unsigned char* pcm2 = LoadWAV(f, &l2, &c2, &f2, &h2);
            std::fclose(f);
            if ((pcm == nullptr) != (pcm2 == nullptr)) std::abort();
            if (l2 != length || c2 != channels || f2 != format || h2 != hertz) std::abort();
            if (pcm && bytes && std::memcmp(pcm, pcm2, size_t(bytes)) != 0) std::abort();
            std::free(pcm2);
        }
    }
    std::free(pcm);
    return 0;
}
