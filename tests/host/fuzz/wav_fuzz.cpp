// Fuzz target for the WAV reader: any input must give either null or a buffer
// whose frames fit in the input, and never crash, hang or over-allocate.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int length = -7, channels = -7, format = -7, hertz = -7;
  unsigned char* pcm = LoadWAVBytes(data, size, &length, &channels, &format, &hertz);
  if (pcm) {
    if (length < 0 || channels <= 0 || format <= 0) std::abort();
    if (uint64_t(length) * uint64_t(channels) * uint64_t(format) > size) std::abort();
    // Touch every byte that the caller would hand to the audio device.
    volatile unsigned sum = 0;
    for (uint64_t i = 0; i < uint64_t(length) * channels * format; ++i) sum += pcm[i];
    std::free(pcm);
  } else if (length != -7 || channels != -7 || format != -7 || hertz != -7) {
    std::abort();  // a failure must leave the outputs alone
  }
  return 0;
}
