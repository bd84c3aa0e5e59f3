// What the audio device actually outputs: OpenAL Soft's wave backend writes
// the mixed sound to a WAV file in real time, which is then analysed.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "al_test_util.h"
#include "audio/audio.h"

namespace {

struct Capture {
  int rate = 0, channels = 0;
  std::vector<float> mono;  // samples, channels averaged, -1 to 1
};

// Reads a 16-bit integer or 32-bit float PCM WAV (plain or extensible header).
bool ReadWav(const std::string& path, Capture* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> file;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
  std::fclose(f);
  auto u16 = [&](size_t at) { return static_cast<unsigned>(file[at] | file[at + 1] << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(&file[8], "WAVE", 4) != 0)
    return false;
  unsigned tag = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= file.size()) {
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    if (std::memcmp(&file[at], "fmt ", 4) == 0) {
      tag = u16(body);
      out->channels = static_cast<int>(u16(body + 2));
      out->rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (tag == 0xFFFE) tag = u16(body + 24);  // the sub-format's first word
    } else if (std::memcmp(&file[at], "data", 4) == 0) {
      // The size may not have been finalised: take what is in the file.
      size_t end = file.size();
      if (size != 0 && size != 0xFFFFFFFFu && body + size < end) end = body + size;
      int bytes = static_cast<int>(bits / 8);
      if (out->channels <= 0 || bytes <= 0) return false;
      size_t frame = static_cast<size_t>(bytes) * out->channels;
      for (size_t p = body; p + frame <= end; p += frame) {
        float sum = 0;
        for (int c = 0; c < out->channels; ++c) {
          size_t q = p + static_cast<size_t>(c) * bytes;
          if (tag == 1 && bits == 16) {
            sum += static_cast<int16_t>(u16(q)) / 32768.0f;
          } else if (tag == 3 && bits == 32) {
            uint32_t w = u32(q);
            float v;
            std::memcpy(&v, &w, 4);
            sum += v;
          } else {
            return false;
          }
        }
        out->mono.push_back(sum / out->channels);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

TEST(AudioCapture, TheToneIsHeardWhereItPlayedAndNotWhilePaused) {
  std::string wav = scratch::File("capture.wav");
  std::string conf = altest::UseWaveBackend(wav, "capture");
  ASSERT_FALSE(conf.empty());

  gxtkAudio* audio = new gxtkAudio();
  ASSERT_NE(audio->alcDevice, nullptr);
  ASSERT_NE(audio->alcContext, nullptr);
  gxtkSample* tone = new gxtkSample(altest::ToneBuffer(0.5, 440.0, 0.5));

  // 400 ms of silence, 400 ms of tone, 400 ms paused, 400 ms of tone, stop.
  altest::SleepMs(400);
  audio->PlaySample(tone, 0, 1);
  altest::SleepMs(400);
  audio->PauseChannel(0);
  ASSERT_EQ(audio->ChannelState(0), 2);
  altest::SleepMs(400);
  audio->ResumeChannel(0);
  altest::SleepMs(400);
  audio->StopChannel(0);
  altest::SleepMs(300);

  // Close the output so the file is complete.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(audio->alcContext);
  alcCloseDevice(audio->alcDevice);
  audio->alcContext = nullptr;
  audio->alcDevice = nullptr;

  Capture cap;
  ASSERT_TRUE(ReadWav(wav, &cap)) << "could not read " << wav;
  ASSERT_GT(cap.rate, 0);
  ASSERT_GT(cap.mono.size(), static_cast<size_t>(cap.rate)) << "less than a second captured";

  // Loudness in 20 ms windows.
  const size_t window = static_cast<size_t>(cap.rate) / 50;
  std::vector<bool> loud;
  std::vector<int> crossings;
  int partial = 0;
  for (size_t w = 0; w + window <= cap.mono.size(); w += window) {
    double energy = 0;
    int zc = 0;
    for (size_t i = w; i < w + window; ++i) {
      energy += cap.mono[i] * cap.mono[i];
      if (i > w && (cap.mono[i - 1] < 0) != (cap.mono[i] < 0)) ++zc;
    }
    double rms = std::sqrt(energy / window);
    loud.push_back(rms > 0.05);
    crossings.push_back(zc);
    if (rms >= 0.005 && rms <= 0.05) ++partial;
  }
  // Only a window that a start, pause, resume or stop cuts through holds a
  // little tone; every other window is either the tone or silence.
  EXPECT_LE(partial, 6) << "windows that are neither tone nor silence";

  // Runs of loud and silent windows.
  struct Run {
    bool loud;
    size_t first, count;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < loud.size(); ++i) {
    if (runs.empty() || runs.back().loud != loud[i]) runs.push_back({loud[i], i, 0});
    runs.back().count++;
  }
  // Ignore single windows at the run edges (a transition splits a window).
  std::string shape;
  for (const Run& r : runs)
    if (r.count >= 3) shape += r.loud ? 'T' : '-';
  EXPECT_EQ(shape, "-T-T-") << "silence, tone, silence (paused), tone, silence";

  int loudWindows = 0;
  for (bool l : loud) loudWindows += l;
  // 800 ms of tone = 40 windows; allow for scheduling slack on a busy machine.
  EXPECT_GE(loudWindows, 25);
  EXPECT_LE(loudWindows, 60);

  // The paused stretch lasts about 400 ms.
  std::vector<const Run*> big;
  for (const Run& r : runs)
    if (r.count >= 3) big.push_back(&r);
  if (big.size() == 5) {
    EXPECT_GE(big[2]->count, 10u);
    EXPECT_LE(big[2]->count, 35u);
  }

  // Inside the tone the signal is the 440 Hz sine: 2 x 440 x 0.02 = 17.6
  // zero crossings per window.
  for (size_t i = 0; i < loud.size(); ++i) {
    bool inside = loud[i] && i > 0 && i + 1 < loud.size() && loud[i - 1] && loud[i + 1];
    if (inside) EXPECT_NEAR(crossings[i], 17.6, 2.0) << "window " << i;
  }

  std::remove(wav.c_str());
  std::remove(conf.c_str());
}

}  // namespace
