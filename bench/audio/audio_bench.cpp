// Cost on the game's thread of the audio device's per-sound calls, on OpenAL
// Soft's wave backend (no sound card).
#include <benchmark/benchmark.h>

#include <AL/al.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/audio.h"
#include "host/host.h"
#include "tests/scratch.h"

int bbInit() { return 0; }
int bbMain() { return 0; }

namespace {

gxtkAudio* g_audio = nullptr;
gxtkSample* g_sample = nullptr;

void Open() {
  if (g_audio) return;
  std::string base = scratch::File("audio_bench");
  FILE* f = std::fopen((base + ".conf").c_str(), "w");
  std::fprintf(f, "drivers=wave\n[wave]\nfile=%s.wav\n", base.c_str());
  std::fclose(f);
  setenv("ALSOFT_CONF", (base + ".conf").c_str(), 1);
  g_audio = new gxtkAudio();
  std::vector<int16_t> pcm(22050);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.125));
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), 22050);
  g_sample = new gxtkSample(buffer);
}

// The game plays each effect on the next of 24 rotating channels.
void BM_PlaySample(benchmark::State& state) {
  Open();
  int channel = 0;
  for (auto _ : state) {
    g_audio->PlaySample(g_sample, channel, 0);
    channel = (channel + 1) % 24;
  }
  for (int c = 0; c < 24; ++c) g_audio->StopChannel(c);
}
BENCHMARK(BM_PlaySample);

void BM_ChannelState(benchmark::State& state) {
  Open();
  g_audio->PlaySample(g_sample, 0, 1);
  for (auto _ : state) benchmark::DoNotOptimize(g_audio->ChannelState(0));
  g_audio->StopChannel(0);
}
BENCHMARK(BM_ChannelState);

void BM_SetPan(benchmark::State& state) {
  Open();
  float pan = 0;
  for (auto _ : state) {
    g_audio->SetPan(1, pan);
    pan = pan > 1 ? -1 : pan + 0.01f;
  }
}
BENCHMARK(BM_SetPan);

// What the desktop's first sound waits for, the device being opened at the
// first sound: opening a device and its context (OpenAL Soft's wave backend
// here; a sound server's adds its connection), then closing them again.
void BM_OpenDevice(benchmark::State& state) {
  Open();
  for (auto _ : state) {
    gxtkAudio* device = new gxtkAudio();
    state.PauseTiming();
    device->Close();
    alcMakeContextCurrent(g_audio->alcContext);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDevice)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
