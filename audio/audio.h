// The audio device: OpenAL output, 33 numbered playback channels and samples.
//
// gxtkAudio owns the OpenAL device and context and 33 channels; gxtkSample is
// one OpenAL buffer. The caller always picks the channel (0 to 32). Distance
// attenuation is off, so a channel's position only sets its pan.
//
// Channel states (gxtkChannel::state): 0 stopped, 1 playing, 2 paused. A
// channel that OpenAL has stopped by itself (a non-looping sample ran out)
// drops from 1 to 0 the next time ChannelState, PauseChannel or the flush of
// discarded buffers looks at it.
//
// Discarding a sample (gxtkSample::Discard, also run when the collector
// destroys one) never deletes its buffer at once: the buffer name goes on the
// process-wide list gxtkAudio::discarded, and each LoadSample and PlaySample
// first deletes the listed buffers that no source still holds.
//
// Where the host says so (BBGame::OpensAudioAtFirstSound: in the browser,
// whose device may only start after the player's first gesture; on the
// desktop, so that a game that plays nothing holds no mixer) the device opens
// at the first PlaySample instead of at construction, which the game reaches
// only after a click, tap or key. Until then samples keep their sound in
// memory and every channel reports stopped; each sample becomes a buffer
// when it is first played. ZORBEL_AUDIO_ALWAYS_ON (below) opens it at
// construction everywhere.
//
// A device with nothing to play stops mixing: once no channel has sounded
// for a second of updates (PauseWhenSilent, called every update), the device
// is paused through OpenAL Soft's ALC_SOFT_pause_device, so that its mixer no
// longer wakes the process; the next sound resumes it first. Where the
// extension is missing the device keeps running, and so it does when
// ZORBEL_AUDIO_ALWAYS_ON is set (from the start): for recording the game's
// sound with OpenAL Soft's wave file writer (as the end-to-end tests do),
// which rewrites its file's header when paused and cannot carry on after it.
//
// gxtkAudio and gxtkSample are collected objects (they derive from Object).
// gxtkAudio::mark() keeps the sample of every sounding channel alive.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "runtime/runtime.h"

class gxtkSample : public Object {
 public:
  ALuint alBuffer = 0;
  // A sample loaded before the device opened keeps its sound here until
  // it is first played (see gxtkAudio's deferred device).
  std::vector<unsigned char> pending;
  ALenum pendingFormat = 0;
  int pendingHertz = 0;

  gxtkSample();
  explicit gxtkSample(ALuint buffer);
  // Hands the buffer to the deferred deletion list.
  ~gxtkSample() override;

  void SetBuffer(ALuint buffer);
  virtual int Discard();
};

// One playback channel (a plain record inside gxtkAudio).
struct gxtkChannel {
  ALuint source = 0;              // made on first use by AL_Source()
  gxtkSample* sample = nullptr;   // sample last started here
  int flags = 0;                  // non-zero: looping
  int state = 0;                  // 0 stopped, 1 playing, 2 paused

  // The channel's OpenAL source, generated on first use.
  ALuint AL_Source();
};

class gxtkAudio : public Object {
 public:
  enum { kChannels = 33 };

  ALCdevice* alcDevice = nullptr;
  ALCcontext* alcContext = nullptr;
  gxtkChannel channels[kChannels];

  // Buffers of discarded samples still waiting for deletion.
  static std::vector<ALuint> discarded;

  // Opens the default output device (Open), or leaves that to the first
  // PlaySample where the platform opens audio at the first sound.
  gxtkAudio();

  // Opens the default output device and makes a context current; prints
  // "OpenAl error: ..." and carries on silently when that fails. Without a
  // device every channel reports stopped. A device still open when the
  // process ends is closed then.
  void Open();
  bool Opened() const { return opened_; }

  // Stops every channel and closes the context and the device; the object
  // is silent afterwards.
  void Close();

  void mark() override;

  virtual int Suspend();
  virtual int Resume();
  virtual gxtkSample* LoadSample__UNSAFE__(gxtkSample* sample, String path);
  virtual gxtkSample* LoadSample(String path);
  virtual int PlaySample(gxtkSample* sample, int channel, int flags);
  virtual int StopChannel(int channel);
  virtual int PauseChannel(int channel);
  virtual int ResumeChannel(int channel);
  virtual int ChannelState(int channel);
  virtual int SetVolume(int channel, float volume);
  virtual int SetPan(int channel, float pan);
  virtual int SetRate(int channel, float rate);

  // Deletes the discarded buffers that no source holds any more.
  void FlushDiscarded();

  // Counts the calls in a row that find no channel playing; at the
  // kSilentCalls-th the device is paused (until the next sound). True while
  // the device is paused.
  enum { kSilentCalls = 60 };
  bool PauseWhenSilent();
  bool DevicePaused() const { return devicePaused_; }

  // OpenAL format for a sample layout (bytes per sample 1 or 2, channels 1 or
  // 2); 0 for anything else.
  static ALenum FormatFor(int bytesPerSample, int channels);

 private:
  bool opened_ = false;  // Open has run (whether or not a device came)
  // ALC_SOFT_pause_device's pause and resume, when the device can use them
  // (declared here: not every OpenAL ships the extensions' header).
  using DeviceCall = void (*)(ALCdevice*);
  DeviceCall devicePause_ = nullptr;
  DeviceCall deviceResume_ = nullptr;
  bool devicePaused_ = false;
  int silentCalls_ = 0;
  // Resumes a paused device before a sound starts.
  void Wake();
};
