// Writes the seed corpus of the WAV fuzz target: one small file per shape of
// WAV that the reader handles or rejects.
#include <cstdio>
#include <string>

#include "tests/host/wav_fixtures.h"

// A file that cannot be opened is skipped silently, and the run still exits 0.
static void Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& v) {
  std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(v.data(), 1, v.size(), f);
  std::fclose(f);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 1;
  }
  std::string dir = argv[1];
  WavLayout s;
  Write(dir, "seed-8bit-mono.wav", MakeWav(s));
  // Builds on the defaults of s: only bits, channels and data size change.
  s.bits = 16; s.channels = 2; s.dataBytes = 32;
  Write(dir, "seed-16bit-stereo.wav", MakeWav(s));
  WavLayout l; l.before = {"LIST", "fact"};
  Write(dir, "seed-list-before-data.wav", MakeWav(l));
  WavLayout x; x.fmtExtra = 2;
  Write(dir, "seed-fmt-extra.wav", MakeWav(x));
  WavLayout t; t.truncateData = true;
  Write(dir, "seed-truncated.wav", MakeWav(t));
  // Read as a signed 32-bit value, this size field is -16.
  WavLayout b; b.dataSizeOverride = true; b.dataSizeField = 0xfffffff0u;
  Write(dir, "seed-negative-size.wav", MakeWav(b));
  WavLayout f; f.formatTag = 3; f.bits = 32;
  Write(dir, "seed-float.wav", MakeWav(f));
  return 0;
}
