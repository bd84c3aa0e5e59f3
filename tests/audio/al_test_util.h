// Helpers for the audio tests: OpenAL Soft's wave backend (no sound card) and
// generated tones.
#pragma once

#include <AL/al.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tests/scratch.h"

namespace altest {

constexpr int kRate = 22050;

// Writes an OpenAL Soft configuration that sends all output into the WAV file
// `wavPath` (16-bit stereo at kRate) and points ALSOFT_CONF at it. Must run
// before the first OpenAL call of the process. An empty wavPath leaves the
// wave backend without a file, so opening the device fails.
inline std::string UseWaveBackend(const std::string& wavPath, const std::string& tag) {
  std::string conf = scratch::File(tag + ".conf");
  FILE* f = std::fopen(conf.c_str(), "w");
  if (!f) return "";
  std::fprintf(f, "drivers=wave\nfrequency=%d\nchannels=stereo\nsample-type=int16\n[wave]\n", kRate);
  if (!wavPath.empty()) std::fprintf(f, "file=%s\n", wavPath.c_str());
  std::fclose(f);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  return conf;
}

// Writes an OpenAL Soft configuration with the null backend (mixes in real
// time, outputs nothing) and points ALSOFT_CONF at it. Must run before the
// first OpenAL call of the process.
inline std::string UseNullBackend(const std::string& tag) {
  std::string conf = scratch::File(tag + ".conf");
  FILE* f = std::fopen(conf.c_str(), "w");
  if (!f) return "";
  std::fprintf(f, "drivers=null\nfrequency=%d\n", kRate);
  std::fclose(f);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  return conf;
}

// A 16-bit mono sine tone in a new OpenAL buffer.
inline ALuint ToneBuffer(double seconds, double hertz = 440.0, double amplitude = 0.5) {
  int n = static_cast<int>(seconds * kRate);
  std::vector<int16_t> pcm(n);
  for (int i = 0; i < n; ++i) {
    pcm[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hertz * i / kRate)));
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), n * 2, kRate);
  return buffer;
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls `done` every 10 ms for up to `ms` milliseconds.
template <class F>
bool WaitFor(F done, int ms = 3000) {
  for (int t = 0; t < ms; t += 10) {
    if (done()) return true;
    SleepMs(10);
  }
  return done();
}

}  // namespace altest
