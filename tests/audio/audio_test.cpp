// The audio device against real OpenAL Soft, with the wave backend standing in
// for a sound card.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "al_test_util.h"
#include "audio/audio.h"
#include "host/glfw/glfw_host.h"

namespace {

using altest::SleepMs;
using altest::ToneBuffer;
using altest::WaitFor;

// Created on first use and never deleted, so every test in the process shares one OpenAL device,
// context and channel array.
gxtkAudio* g_device = nullptr;

// One device per process, opened on the wave backend at first use.
gxtkAudio* Device() {
  // The configuration has to exist before the first OpenAL call, so it is written just before the
  // device is constructed.
  if (!g_device) {
    std::string wav = scratch::File("audio_test.wav");
    altest::UseWaveBackend(wav, "audio_test");
    g_device = new gxtkAudio();
  }
  return g_device;
}

ALint SourceInt(ALuint source, ALenum param) {
  // -1 is returned unchanged if the query fails, and none of the values the tests check equals it.
  ALint v = -1;
  alGetSourcei(source, param, &v);
  return v;
}

bool Listed(ALuint buffer) {
  // These are the buffers that discarded samples handed to the device to delete later; the tests
  // expect a buffer to leave this list once it is deleted.
  const auto& d = gxtkAudio::discarded;
  return std::find(d.begin(), d.end(), buffer) != d.end();
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    a = Device();
    ASSERT_NE(a->alcDevice, nullptr) << "the wave backend did not open";
    ASSERT_NE(a->alcContext, nullptr);
    // Stopping channels 0 to 31 keeps sounds from an earlier test out of this one. Channel 32 is
    // left alone, so the first-use test finds it untouched.
    for (int c = 0; c < 32; ++c) a->StopChannel(c);
  }
  // Each call makes a new sample over a new buffer holding a 440 Hz tone of the given length.
  gxtkSample* Tone(double seconds) { return new gxtkSample(ToneBuffer(seconds)); }
  ALuint Source(int channel) { return a->channels[channel].source; }

  gxtkAudio* a = nullptr;
};

TEST_F(Audio, DistanceModelIsOff) { EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_NONE); }

TEST_F(Audio, SourceIsMadeOnFirstUse) {
  // SetUp and the other tests never touch channel 32, so its source is still 0 here. The test
  // expects a sourceless channel to report stopped, and the first setter to create a source.
  EXPECT_EQ(a->channels[32].source, 0u);
  EXPECT_EQ(a->ChannelState(32), 0);
  a->SetVolume(32, 0.25f);
  EXPECT_NE(a->channels[32].source, 0u);
  EXPECT_TRUE(alIsSource(a->channels[32].source));
}

TEST_F(Audio, PlayThenStop) {
  gxtkSample* s = Tone(0.1);
  // Flag 1 asks for looping, which the AL_LOOPING query below confirms.
  EXPECT_EQ(a->PlaySample(s, 1, 1), 0);
  EXPECT_EQ(a->ChannelState(1), 1);
  EXPECT_EQ(a->channels[1].sample, s);
  EXPECT_EQ(a->channels[1].flags, 1);
  EXPECT_EQ(SourceInt(Source(1), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(SourceInt(Source(1), AL_BUFFER), static_cast<ALint>(s->alBuffer));
  EXPECT_EQ(SourceInt(Source(1), AL_LOOPING), AL_TRUE);
  // A 0.1 s tone would have ended twice over by now unless the source loops.
  SleepMs(300);  // three times the tone's length
  EXPECT_EQ(a->ChannelState(1), 1) << "a looping sample keeps playing";
  EXPECT_EQ(SourceInt(Source(1), AL_SOURCE_STATE), AL_PLAYING);
  a->StopChannel(1);
  EXPECT_EQ(a->ChannelState(1), 0);
  EXPECT_EQ(SourceInt(Source(1), AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(Audio, NonLoopingSampleEnds) {
  gxtkSample* s = Tone(0.1);
  a->PlaySample(s, 2, 0);
  EXPECT_EQ(SourceInt(Source(2), AL_LOOPING), AL_FALSE);
  EXPECT_EQ(a->ChannelState(2), 1);
  // ChannelState is expected to ask OpenAL, so it reports 0 once the 0.1 s tone has finished,
  // within WaitFor's three seconds.
  EXPECT_TRUE(WaitFor([&] { return a->ChannelState(2) == 0; }));
  SleepMs(50);
  EXPECT_EQ(a->ChannelState(2), 0) << "and stays stopped";

  // Pausing a channel whose sample has run out stops it instead.
  a->PlaySample(s, 2, 0);
  ASSERT_TRUE(WaitFor([&] { return SourceInt(Source(2), AL_SOURCE_STATE) == AL_STOPPED; }));
  // The raw field still says playing because nothing has asked OpenAL since the source stopped.
  EXPECT_EQ(a->channels[2].state, 1) << "the state is refreshed lazily";
  a->PauseChannel(2);
  EXPECT_EQ(a->channels[2].state, 0);
}

TEST_F(Audio, PauseAndResumeContinueWhereTheSoundWas) {
  gxtkSample* s = Tone(3.0);
  a->PlaySample(s, 3, 0);
  // 2000 samples is about 0.09 s at 22050 Hz, so the source is known to be advancing before it is
  // paused.
  ASSERT_TRUE(WaitFor([&] { return SourceInt(Source(3), AL_SAMPLE_OFFSET) > 2000; }));
  a->PauseChannel(3);
  EXPECT_EQ(a->ChannelState(3), 2);
  EXPECT_EQ(SourceInt(Source(3), AL_SOURCE_STATE), AL_PAUSED);
  ALint pausedAt = SourceInt(Source(3), AL_SAMPLE_OFFSET);
  EXPECT_GT(pausedAt, 0);
  SleepMs(200);
  EXPECT_EQ(SourceInt(Source(3), AL_SAMPLE_OFFSET), pausedAt) << "a paused source does not advance";
  a->PauseChannel(3);
  EXPECT_EQ(a->ChannelState(3), 2);
  a->ResumeChannel(3);
  EXPECT_EQ(a->ChannelState(3), 1);
  EXPECT_EQ(SourceInt(Source(3), AL_SOURCE_STATE), AL_PLAYING);
  // GE rather than EQ, because the source may already have moved on by the time it is read.
  EXPECT_GE(SourceInt(Source(3), AL_SAMPLE_OFFSET), pausedAt) << "resumed, not restarted";
  a->ResumeChannel(3);  // already playing: nothing happens
  EXPECT_EQ(a->ChannelState(3), 1);
  a->StopChannel(3);
  a->ResumeChannel(3);  // stopped: nothing happens
  EXPECT_EQ(a->ChannelState(3), 0);
  EXPECT_EQ(SourceInt(Source(3), AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(Audio, PlayingOnABusyChannelRestartsItWithTheNewSample) {
  gxtkSample* first = Tone(0.2);
  gxtkSample* other = Tone(0.2);
  gxtkSample* second = Tone(0.5);
  a->PlaySample(first, 4, 1);
  a->PlaySample(other, 5, 1);
  // Channel 5 plays in between to show that restarting channel 4 leaves other channels alone.
  a->PlaySample(second, 4, 0);
  EXPECT_EQ(a->channels[4].sample, second);
  EXPECT_EQ(a->channels[4].flags, 0);
  EXPECT_EQ(SourceInt(Source(4), AL_BUFFER), static_cast<ALint>(second->alBuffer));
  EXPECT_EQ(SourceInt(Source(4), AL_LOOPING), AL_FALSE);
  EXPECT_EQ(SourceInt(Source(4), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(SourceInt(Source(5), AL_BUFFER), static_cast<ALint>(other->alBuffer));
  EXPECT_EQ(SourceInt(Source(5), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(a->ChannelState(5), 1);
}

TEST_F(Audio, PanIsAnAngleInRadians) {
  struct Case {
    float pan, x, z;
  } cases[] = {{0, 0, -1}, {1, 0.841f, -0.540f}, {-1, -0.841f, -0.540f}, {0.5f, 0.479f, -0.878f}};
  for (const Case& c : cases) {
    a->SetPan(13, c.pan);
    ALfloat x = 9, y = 9, z = 9;
    alGetSource3f(Source(13), AL_POSITION, &x, &y, &z);
    EXPECT_NEAR(x, c.x, 1e-3) << "pan " << c.pan;
    EXPECT_EQ(y, 0.0f);
    EXPECT_NEAR(z, c.z, 1e-3) << "pan " << c.pan;
  }
}

TEST_F(Audio, VolumeRateAndPanPersistAcrossPlays) {
  a->SetVolume(14, 0.3f);
  a->SetRate(14, 1.5f);
  a->SetPan(14, 1);
  // The settings were made before the first play, and the test expects the channel to keep them
  // and apply them again on each later play.
  a->PlaySample(Tone(0.1), 14, 0);
  a->PlaySample(Tone(0.1), 14, 1);
  ALfloat gain = 0, pitch = 0, x = 0, y = 0, z = 0;
  alGetSourcef(Source(14), AL_GAIN, &gain);
  alGetSourcef(Source(14), AL_PITCH, &pitch);
  alGetSource3f(Source(14), AL_POSITION, &x, &y, &z);
  EXPECT_FLOAT_EQ(gain, 0.3f);
  EXPECT_FLOAT_EQ(pitch, 1.5f);
  EXPECT_NEAR(x, 0.841f, 1e-3);
  a->SetVolume(14, 1);  // takes effect on the playing channel at once
  alGetSourcef(Source(14), AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 1.0f);
}

TEST_F(Audio, SuspendAndResumeRestartExactlyTheSoundingSources) {
  // The four channels cover the cases Suspend and Resume must tell apart: sounding, paused by the
  // game, ended by itself and stopped by the game.
  a->PlaySample(Tone(0.2), 6, 1);  // sounding
  a->PlaySample(Tone(0.2), 7, 1);  // paused by the game
  a->PauseChannel(7);
  a->PlaySample(Tone(0.05), 8, 0);  // runs out
  a->PlaySample(Tone(0.2), 9, 1);  // stopped by the game
  a->StopChannel(9);
  // Channel 8's 0.05 s tone must have ended before suspending, so that it is not counted as
  // sounding.
  ASSERT_TRUE(WaitFor([&] { return SourceInt(Source(8), AL_SOURCE_STATE) == AL_STOPPED; }));

  a->Suspend();
  // The test expects Suspend to pause playing sources without touching channel state, and Resume
  // to restart only the sources that Suspend itself paused.
  EXPECT_EQ(SourceInt(Source(6), AL_SOURCE_STATE), AL_PAUSED);
  EXPECT_EQ(a->channels[6].state, 1) << "suspending leaves the channel state alone";
  EXPECT_EQ(SourceInt(Source(7), AL_SOURCE_STATE), AL_PAUSED);
  EXPECT_EQ(a->channels[7].state, 2);

  a->Resume();
  EXPECT_EQ(SourceInt(Source(6), AL_SOURCE_STATE), AL_PLAYING);
  EXPECT_EQ(SourceInt(Source(7), AL_SOURCE_STATE), AL_PAUSED);
  EXPECT_EQ(SourceInt(Source(8), AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_EQ(SourceInt(Source(9), AL_SOURCE_STATE), AL_STOPPED);
  EXPECT_EQ(a->ChannelState(6), 1);
  EXPECT_EQ(a->ChannelState(7), 2);
  EXPECT_EQ(a->ChannelState(8), 0);
  EXPECT_EQ(a->ChannelState(9), 0);
}

TEST_F(Audio, DiscardedBufferIsDeletedOnlyAfterItsChannelStops) {
  gxtkSample* other = Tone(0.1);
  gxtkSample* s = Tone(0.2);
  ALuint buffer = s->alBuffer;
  a->PlaySample(s, 10, 1);
  // Discard is expected to return 0, clear the sample's buffer name and list the buffer for later
  // deletion while channel 10 still uses it.
  EXPECT_EQ(s->Discard(), 0);
  EXPECT_EQ(s->alBuffer, 0u);
  EXPECT_TRUE(Listed(buffer));

  // Each PlaySample flushes the list, and a buffer still attached to a playing or paused source is
  // expected to survive the flush.
  a->PlaySample(other, 11, 0);  // a flush while the buffer still sounds
  EXPECT_TRUE(alIsBuffer(buffer));
  EXPECT_TRUE(Listed(buffer));
  EXPECT_EQ(SourceInt(Source(10), AL_SOURCE_STATE), AL_PLAYING);

  a->PauseChannel(10);
  a->PlaySample(other, 11, 0);  // paused still holds it
  EXPECT_TRUE(alIsBuffer(buffer));

  a->StopChannel(10);
  a->PlaySample(other, 11, 0);
  EXPECT_FALSE(alIsBuffer(buffer));
  EXPECT_FALSE(Listed(buffer));
  s->Discard();
  // After the first discard the sample holds buffer 0, so a second call must not list 0.
  EXPECT_FALSE(Listed(0)) << "a second discard adds nothing";
}

TEST_F(Audio, DiscardedBufferOfAFinishedSampleGoesAtTheNextFlush) {
  gxtkSample* s = Tone(0.05);
  ALuint buffer = s->alBuffer;
  a->PlaySample(s, 12, 0);
  s->Discard();
  // The sample ended by itself, but its buffer is expected to remain until the next flush.
  ASSERT_TRUE(WaitFor([&] { return SourceInt(Source(12), AL_SOURCE_STATE) == AL_STOPPED; }));
  EXPECT_TRUE(alIsBuffer(buffer));
  gxtkSample* other = Tone(0.05);
  a->PlaySample(other, 15, 0);
  EXPECT_FALSE(alIsBuffer(buffer));
  EXPECT_FALSE(Listed(buffer));
  // The flush is expected to store the state it read from OpenAL, so the raw field now says
  // stopped.
  EXPECT_EQ(a->channels[12].state, 0) << "the flush noticed the channel had stopped";
}

// Makes the device a collector root, so that samples held by its channels can be reached from it.
void MarkDevice() { gc_mark_q(g_device); }

TEST_F(Audio, ASoundingSampleIsKeptAliveByTheDevice) {
  // The marker is installed only for this test and removed at its end, so other tests collect
  // without the device as a root.
  gc_set_root_marker(MarkDevice);
  gxtkSample* sounding = Tone(0.2);
  gxtkSample* stopped = Tone(0.2);
  ALuint soundingBuffer = sounding->alBuffer, stoppedBuffer = stopped->alBuffer;
  a->PlaySample(sounding, 16, 1);
  a->PlaySample(stopped, 17, 1);
  a->StopChannel(17);
  sounding = stopped = nullptr;  // the game lets go of both

  // Two full cycles: the stores into the channels greyed both samples, so
  // they outlive the cycle that was open when they were stored.
  for (int cycle = 0; cycle < 2; ++cycle) {
    gc_mark();
    gc_force_sweep = true;
    gc_collect();
  }

  // The test expects a collected sample's buffer to appear in the discard list, and the sounding
  // sample's buffer to stay off it.
  EXPECT_FALSE(Listed(soundingBuffer)) << "the sounding sample survived";
  EXPECT_EQ(a->channels[16].sample->alBuffer, soundingBuffer);
  EXPECT_TRUE(Listed(stoppedBuffer)) << "the stopped one was collected and its buffer handed over";
  a->StopChannel(16);
  gc_set_root_marker(nullptr);
}

// A WAV file with the given layout holding a short ramp.
std::string WriteWav(const std::string& name, int bits, int channels, int frames) {
  std::string path = scratch::File(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  // The integers are written in host byte order, which matches the little-endian WAV layout on
  // little-endian hosts.
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  // Example: 1000 frames of 16-bit stereo give 4000 data bytes, a RIFF size of 4036, a byte rate
  // of 22050 * 4 = 88200 and a block align of 4.
  int bytes = frames * channels * bits / 8;
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  // Format tag 1 means uncompressed PCM, and the fmt chunk is the 16 bytes announced before it.
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(altest::kRate);
  u32(altest::kRate * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  // The data is a repeating ramp from 0 to 127, which gives the buffer a known size.
  for (int i = 0; i < bytes; ++i) std::fputc(i & 0x7f, f);
  std::fclose(f);
  return path;
}

struct LoadCase {
  int bits, channels;
  ALenum format;
};

// Lets gtest print each parameter readably in test names and failure messages.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.bits << "-bit, " << c.channels << " channels"; }

class AudioLoad : public Audio, public ::testing::WithParamInterface<LoadCase> {
 protected:
  void SetUp() override {
    Audio::SetUp();
    // A desktop host is created once if none exists and kept for the process, so LoadSample runs
    // with one in place.
    if (!BBDesktopHost::_desktop) new BBDesktopHost();
  }
};

TEST_P(AudioLoad, LoadSampleFillsABufferOfTheFileLayout) {
  const LoadCase& c = GetParam();
  // FormatFor takes bytes per sample and the channel count, so 16-bit stereo is FormatFor(2, 2).
  EXPECT_EQ(gxtkAudio::FormatFor(c.bits / 8, c.channels), c.format);
  std::string path = WriteWav("zorbel_load_" + std::to_string(c.bits) + "_" + std::to_string(c.channels) + ".wav",
                              c.bits, c.channels, 1000);
  gxtkSample* s = a->LoadSample(String(path.c_str()));
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->alBuffer, 0u);
  ALint size = 0, freq = 0, bits = 0, chans = 0;
  alGetBufferi(s->alBuffer, AL_SIZE, &size);
  alGetBufferi(s->alBuffer, AL_FREQUENCY, &freq);
  alGetBufferi(s->alBuffer, AL_BITS, &bits);
  alGetBufferi(s->alBuffer, AL_CHANNELS, &chans);
  // Examples: 1000 frames of 16-bit stereo are 4000 bytes, and 1000 frames of 8-bit mono are 1000
  // bytes.
  EXPECT_EQ(size, 1000 * c.channels * c.bits / 8);
  EXPECT_EQ(freq, altest::kRate);
  EXPECT_EQ(bits, c.bits);
  EXPECT_EQ(chans, c.channels);
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioLoad,
                         ::testing::Values(LoadCase{8, 1, AL_FORMAT_MONO8}, LoadCase{8, 2, AL_FORMAT_STEREO8},
                                           LoadCase{16, 1, AL_FORMAT_MONO16}, LoadCase{16, 2, AL_FORMAT_STEREO16}));

TEST_F(Audio, UnsupportedLayoutsAndMissingFiles) {
  // Only 1 or 2 bytes per sample with 1 or 2 channels has a format; every other layout gives 0.
  EXPECT_EQ(gxtkAudio::FormatFor(3, 1), 0);
  EXPECT_EQ(gxtkAudio::FormatFor(2, 3), 0);
  EXPECT_EQ(gxtkAudio::FormatFor(0, 0), 0);
  if (!BBDesktopHost::_desktop) new BBDesktopHost();
  // A file that does not exist yields no sample at all.
  EXPECT_EQ(a->LoadSample(String(scratch::File("no_such_sound.wav").c_str())), nullptr);
  // Three channels: the buffer is made but stays empty, and playing it is silent.
  std::string path = WriteWav("zorbel_three.wav", 16, 3, 100);
  gxtkSample* s = a->LoadSample(String(path.c_str()));
  ASSERT_NE(s, nullptr);
  ALint size = -1;
  alGetBufferi(s->alBuffer, AL_SIZE, &size);
  EXPECT_EQ(size, 0);
  a->PlaySample(s, 18, 0);
  // An empty buffer plays nothing, so the channel is expected to report stopped soon after.
  EXPECT_TRUE(WaitFor([&] { return a->ChannelState(18) == 0; }));
  std::remove(path.c_str());
}

// The wave backend with no file cannot open a device, so construction prints the OpenAL error and
// every later call must still return normally.
TEST(AudioUnavailable, ReportsAndRunsSilent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's stdout is captured and echoed to stderr in brackets, because the pattern is
  // matched against stderr. "(nil)" is how glibc prints a null %p.
  EXPECT_EXIT(
      {
        altest::UseWaveBackend("", "audio_unavailable");  // wave backend without a file: no device
        ::testing::internal::CaptureStdout();
        gxtkAudio* a = new gxtkAudio();
        std::string out = ::testing::internal::GetCapturedStdout();
        std::fprintf(stderr, "[%s]", out.c_str());
        // Everything still goes through, silently.
        gxtkSample* s = new gxtkSample();
        a->PlaySample(s, 0, 1);
        a->SetPan(0, 1);
        a->PauseChannel(0);
        a->ResumeChannel(0);
        a->Suspend();
        a->Resume();
        a->StopChannel(0);
        s->Discard();
        std::fprintf(stderr, "state %d, device %p\n", a->ChannelState(0), static_cast<void*>(a->alcDevice));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[OpenAl error: alcOpenDevice failed\n\\]state 0, device \\(nil\\)");
}

TEST(AudioUnavailable, ChannelsReportStoppedAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The test expects every channel to report stopped at once when there is no device, whether the
  // sample loops or was paused.
  EXPECT_EXIT(
      {
        std::string conf = altest::UseWaveBackend("", "audio_unavailable_state");  // no device
        ::testing::internal::CaptureStdout();
        gxtkAudio* a = new gxtkAudio();
        std::remove(conf.c_str());
        ::testing::internal::GetCapturedStdout();
        gxtkSample* s = new gxtkSample();
        a->PlaySample(s, 3, 0);
        int once = a->ChannelState(3);
        a->PlaySample(s, 4, 1);  // looping
        int looping = a->ChannelState(4);
        a->PlaySample(s, 5, 0);
        a->PauseChannel(5);
        std::fprintf(stderr, "states %d %d %d\n", once, looping, a->ChannelState(5));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^states 0 0 0\n$");
}

// OpenAL Soft complains at its own clean-up about a device left open; the
// device is closed before that, however the process ends normally.
TEST(AudioDevice, ClosedWhenTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected stderr holds only the line printed here, so any complaint from OpenAL Soft at
  // exit fails the test.
  EXPECT_EXIT(
      {
        std::string wav = std::string(P_tmpdir) + "/zorbel_audio_exit_" + std::to_string(getpid()) + ".wav";
        std::string conf = altest::UseWaveBackend(wav, "audio_exit");
        ::testing::internal::CaptureStdout();
        gxtkAudio* a = new gxtkAudio();
        std::remove(conf.c_str());
        ::testing::internal::GetCapturedStdout();
        a->PlaySample(new gxtkSample(ToneBuffer(2.0)), 0, 1);
        std::fprintf(stderr, "open %d\n", a->alcDevice != nullptr);
        std::remove(wav.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^open 1\n$");
}

// With nothing to play for a second of updates the device pauses and mixes
// nothing (a source started behind its back does not move); the next sound
// wakes it and plays to its end.
TEST(AudioDevice, PausesWhenSilentAndWakesForTheNextSound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected line requires the following. The calls made while the blip sounds return 0. After
  // it ends, the first kSilentCalls - 1 calls return 0 and the next returns true with the device
  // paused. A source started directly on channel 1 stays at offset 0. The next PlaySample wakes
  // the device and plays the blip to its end.
  EXPECT_EXIT(
      {
        std::string conf = altest::UseNullBackend("audio_pause");
        gxtkAudio* a = new gxtkAudio();
        std::remove(conf.c_str());
        gxtkSample* blip = new gxtkSample(ToneBuffer(0.2));
        a->PlaySample(blip, 0, 0);
        int sounding = 0;
        for (int i = 0; i < 2 * gxtkAudio::kSilentCalls; ++i) sounding += a->PauseWhenSilent();
        const bool ended = WaitFor([&] { return a->ChannelState(0) == 0; });
        int early = 0;
        for (int i = 1; i < gxtkAudio::kSilentCalls; ++i) early += a->PauseWhenSilent();
        const bool paused = a->PauseWhenSilent() && a->DevicePaused();
        ALuint raw = a->channels[1].AL_Source();
        alSourcei(raw, AL_BUFFER, static_cast<ALint>(blip->alBuffer));
        alSourcePlay(raw);
        altest::SleepMs(500);
        const int offset = SourceInt(raw, AL_SAMPLE_OFFSET);
        alSourceStop(raw);
        a->PlaySample(blip, 0, 0);
        const bool awake = !a->DevicePaused();
        const bool endsAgain = WaitFor([&] { return a->ChannelState(0) == 0; }, 2000);
        std::fprintf(stderr, "sounding %d ended %d early %d paused %d offset %d awake %d ends %d\n", sounding, ended,
                     early, paused, offset, awake, endsAgain);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^sounding 0 ended 1 early 0 paused 1 offset 0 awake 1 ends 1\n$");
}

}  // namespace
