// Sound effects, synthesised from code and written as 16-bit mono PCM WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

struct SoundSpec {
  int number;        // sfx/NNN.wav
  const char* what;  // for the report
};

// The numbers of every sound effect the game loads.
const std::vector<SoundSpec>& sound_list();

// Mono samples in -1..1 for one effect.
std::vector<float> synthesise(int number);

// A complete RIFF WAVE file: "fmt " (PCM, 1 channel, 16 bits) then "data".
std::vector<uint8_t> encode_wav(const std::vector<float>& samples, int rate = kSampleRate);

}  // namespace assetgen
