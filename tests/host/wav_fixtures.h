// Builds small RIFF WAVE files in memory for the decoder tests and the fuzz
// seed corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavLayout {
  std::string riff = "RIFF";
  std::string wave = "WAVE";
  int formatTag = 1;
  int channels = 1;
  int hertz = 22050;
  int bits = 8;
  int fmtExtra = 0;                   // bytes after the 16 standard fmt bytes
  std::vector<std::string> before;    // ids of filler chunks between fmt and data
  bool fmtFirst = true;               // false: a filler chunk comes before fmt
  uint32_t dataBytes = 16;
  bool dataSizeOverride = false;      // write `dataSizeField` instead of the real size
  uint32_t dataSizeField = 0;
  bool truncateData = false;          // cut the file in the middle of the data
};

inline void PutU16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
inline void PutU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void PutId(std::vector<uint8_t>& v, const std::string& id) {
  for (int i = 0; i < 4; ++i) v.push_back(i < int(id.size()) ? uint8_t(id[i]) : uint8_t(' '));
}

// Byte i of the data chunk is (i * 7 + 3) & 0xff, so tests can check the copy.
inline uint8_t WavDataByte(uint32_t i) { return uint8_t(i * 7 + 3); }

inline std::vector<uint8_t> MakeWav(const WavLayout& s) {
  std::vector<uint8_t> v;
  PutId(v, s.riff);
  PutU32(v, 0);  // patched below
  PutId(v, s.wave);
  auto filler = [&](const std::string& id) {
    PutId(v, id);
    PutU32(v, 6);
    for (int i = 0; i < 6; ++i) v.push_back(uint8_t('a' + i));
  };
  if (!s.fmtFirst) filler("LIST");
  PutId(v, "fmt ");
  PutU32(v, uint32_t(16 + s.fmtExtra));
  PutU16(v, unsigned(s.formatTag));
  PutU16(v, unsigned(s.channels));
  PutU32(v, uint32_t(s.hertz));
  PutU32(v, uint32_t(s.hertz * s.channels * (s.bits / 8)));
  PutU16(v, unsigned(s.channels * (s.bits / 8)));
  PutU16(v, unsigned(s.bits));
  for (int i = 0; i < s.fmtExtra; ++i) v.push_back(0);
  for (const auto& id : s.before) filler(id);
  PutId(v, "data");
  PutU32(v, s.dataSizeOverride ? s.dataSizeField : s.dataBytes);
  uint32_t n = s.truncateData ? s.dataBytes / 2 : s.dataBytes;
  for (uint32_t i = 0; i < n; ++i) v.push_back(WavDataByte(i));
  uint32_t riffSize = uint32_t(v.size() - 8);
  for (int i = 0; i < 4; ++i) v[4 + i] = uint8_t(riffSize >> (8 * i));
  return v;
}
