/*
 * Plays sounds through OpenAL on numbered channels. It can hold off opening the device until the
 * first sound, pause the device after a run of silent updates, and put off deleting buffers until
 * no source holds them. A sample is read through the host. It becomes an OpenAL buffer at once if
 * the device is open; otherwise its bytes wait in the sample until PlaySample turns them into a
 * buffer. Every gxtkAudio and sample shares the static discarded list, and every open device
 * shares one process-wide list that an exit handler closes.
 */
#include "audio/audio.h"

#include <cmath>
#include <cstdlib>

#include "host/host.h"

// Filled by gxtkSample::Discard and emptied by FlushDiscarded, whichever gxtkAudio runs it.
std::vector<ALuint> gxtkAudio::discarded;

// ---------------------------------------------------------------------------
// gxtkSample

gxtkSample::gxtkSample() = default;
gxtkSample::gxtkSample(ALuint buffer) : alBuffer(buffer) {}
gxtkSample::~gxtkSample() { Discard(); }

void gxtkSample::SetBuffer(ALuint buffer) { alBuffer = buffer; }

// Zeroing alBuffer makes a second call, such as Discard followed by the destructor, do nothing, so
// each buffer name is listed only once.
int gxtkSample::Discard() {
  if (alBuffer) {
    gxtkAudio::discarded.push_back(alBuffer);
    alBuffer = 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// gxtkChannel

ALuint gxtkChannel::AL_Source() {
  // A source name of 0 means none has been made yet, so a channel that is never touched never gets
  // a source.
  if (!source) alGenSources(1, &source);
  return source;
}

// ---------------------------------------------------------------------------
// gxtkAudio

namespace {

// A source whose state cannot be read (no sound device, so no context and
// no sources) counts as stopped: nothing plays without a device.
ALint SourceState(ALuint source) {
  ALint state = AL_STOPPED;
  if (!source || !alcGetCurrentContext()) return state;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// Devices opened and not yet closed; closed when the process ends, so that
// OpenAL is not left with a device open at its own clean-up.
std::vector<gxtkAudio*>& OpenDevices() {
  static std::vector<gxtkAudio*> devices;
  return devices;
}

void CloseOpenDevices() {
  // Swapping empties the shared list before any Close runs. Each Close then searches an empty list
  // and cannot erase from the vector this loop walks.
  std::vector<gxtkAudio*> devices;
  devices.swap(OpenDevices());
  for (gxtkAudio* a : devices) a->Close();
}

// ZORBEL_AUDIO_ALWAYS_ON: the device opens at once and never pauses.
bool AlwaysOn() {
  const char* alwaysOn = std::getenv("ZORBEL_AUDIO_ALWAYS_ON");
  // Any non-empty value turns the setting on; an empty value counts as unset.
  return alwaysOn && *alwaysOn;
}

}  // namespace

gxtkAudio::gxtkAudio() {
  for (gxtkChannel& c : channels) c = gxtkChannel();
  // With no game object the device opens at once; deferring needs both a game and its consent.
  if (AlwaysOn() || !(BBGame::_game && BBGame::_game->OpensAudioAtFirstSound())) Open();
}

void gxtkAudio::Open() {
  // opened_ is set before any OpenAL call, so a failed open is not retried on every PlaySample.
  if (opened_) return;
  opened_ = true;
  alcDevice = alcOpenDevice(nullptr);
  if (!alcDevice) {
    Print(String("OpenAl error: alcOpenDevice failed"));
  } else {
    alcContext = alcCreateContext(alcDevice, nullptr);
    if (!alcContext) {
      Print(String("OpenAl error: alcCreateContext failed"));
    } else if (!alcMakeContextCurrent(alcContext)) {
      Print(String("OpenAl error: alcMakeContextCurrent failed"));
    }
  }
  alDistanceModel(AL_NONE);
  const bool mayPause = !AlwaysOn();
  if (alcDevice && mayPause && alcIsExtensionPresent(alcDevice, "ALC_SOFT_pause_device")) {
    devicePause_ = reinterpret_cast<DeviceCall>(alcGetProcAddress(alcDevice, "alcDevicePauseSOFT"));
    deviceResume_ = reinterpret_cast<DeviceCall>(alcGetProcAddress(alcDevice, "alcDeviceResumeSOFT"));
    // Pause and resume are kept only as a pair; if either name fails to resolve, the device is
    // never paused.
    if (!devicePause_ || !deviceResume_) {
      devicePause_ = nullptr;
      deviceResume_ = nullptr;
    }
  }
  if (alcDevice) {
    // The list is made before the exit handler is registered, so that it
    // is destroyed only after the handler has run.
    std::vector<gxtkAudio*>& open = OpenDevices();
    // Static across all instances, so the process registers a single exit handler however many
    // devices open.
    static bool registered = false;
    if (!registered) {
      registered = true;
      std::atexit(CloseOpenDevices);
    }
    open.push_back(this);
  }
}

void gxtkAudio::Close() {
  std::vector<gxtkAudio*>& open = OpenDevices();
  // Leaving the list first means the exit handler will not close this object a second time.
  for (size_t i = 0; i < open.size(); ++i) {
    if (open[i] == this) {
      open.erase(open.begin() + long(i));
      break;
    }
  }
  if (alcContext) {
    // Its own context must be current so that the source deletions below reach its sources.
    if (alcGetCurrentContext() != alcContext) alcMakeContextCurrent(alcContext);
    for (gxtkChannel& c : channels) {
      if (c.source) {
        alSourceStop(c.source);
        alDeleteSources(1, &c.source);
      }
      c = gxtkChannel();
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(alcContext);
    alcContext = nullptr;
  }
  if (alcDevice) {
    alcCloseDevice(alcDevice);
    alcDevice = nullptr;
  }
  // With the hooks gone, a closed object never tries to pause or resume its device.
  devicePause_ = nullptr;
  deviceResume_ = nullptr;
  devicePaused_ = false;
}

void gxtkAudio::Wake() {
  // Any new sound restarts the silence countdown, even when the device was not paused.
  silentCalls_ = 0;
  if (!devicePaused_) return;
  devicePaused_ = false;
  if (deviceResume_ && alcDevice) deviceResume_(alcDevice);
}

bool gxtkAudio::PauseWhenSilent() {
  // When the device is already paused, or cannot be paused, this only reports the current state
  // and counts nothing.
  if (devicePaused_ || !devicePause_ || !alcDevice) return devicePaused_;
  for (int i = 0; i < kChannels; ++i) {
    if (ChannelState(i) == 1) {
      silentCalls_ = 0;
      return false;
    }
  }
  // With kSilentCalls at 60, silent calls 1 to 59 return false and the 60th pauses the device. One
  // playing channel in between starts the count again.
  if (++silentCalls_ < kSilentCalls) return false;
  devicePause_(alcDevice);
  devicePaused_ = true;
  return true;
}

void gxtkAudio::mark() {
  Object::mark();
  for (gxtkChannel& c : channels) {
    // Paused channels count as sounding here. A sample whose source has finished is no longer
    // marked and may be collected.
    if (c.state != 0 && c.sample && SourceState(c.source) != AL_STOPPED) gc_mark_q(c.sample);
  }
}

ALenum gxtkAudio::FormatFor(int bytesPerSample, int channelCount) {
  if (bytesPerSample == 1 && channelCount == 1) return AL_FORMAT_MONO8;
  if (bytesPerSample == 1 && channelCount == 2) return AL_FORMAT_STEREO8;
  if (bytesPerSample == 2 && channelCount == 1) return AL_FORMAT_MONO16;
  if (bytesPerSample == 2 && channelCount == 2) return AL_FORMAT_STEREO16;
  return 0;
}

// Returns null when the host cannot load the data. Here "format" is bytes per sample; for example,
// 22050 frames of mono 16-bit sound give 22050 × 1 × 2 = 44100 bytes.
gxtkSample* gxtkAudio::LoadSample__UNSAFE__(gxtkSample* sample, String path) {
  int length = 0, channelCount = 0, format = 0, hertz = 0;
  unsigned char* data = BBGame::_game->LoadAudioData(path, &length, &channelCount, &format, &hertz);
  if (!data) return nullptr;
  const size_t bytes = size_t(length) * size_t(channelCount) * size_t(format);
  if (!opened_) {
    sample->pending.assign(data, data + bytes);
    sample->pendingFormat = FormatFor(format, channelCount);
    sample->pendingHertz = hertz;
    std::free(data);
    return sample;
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, FormatFor(format, channelCount), data, ALsizei(bytes), hertz);
  std::free(data);
  sample->SetBuffer(buffer);
  return sample;
}

gxtkSample* gxtkAudio::LoadSample(String path) {
  FlushDiscarded();
  return LoadSample__UNSAFE__(new gxtkSample(), path);
}

int gxtkAudio::PlaySample(gxtkSample* sample, int channel, int flags) {
  Open();
  FlushDiscarded();
  // Without a current context the bytes stay pending, and the source is given buffer 0.
  if (!sample->alBuffer && !sample->pending.empty() && alcGetCurrentContext()) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sample->pendingFormat, sample->pending.data(), ALsizei(sample->pending.size()),
                 sample->pendingHertz);
    sample->SetBuffer(buffer);
    // Swapping with an empty vector gives back the memory, which clear would keep.
    std::vector<unsigned char>().swap(sample->pending);
  }
  Wake();
  gxtkChannel& c = channels[channel];
  ALuint source = c.AL_Source();
  // OpenAL rejects a buffer change on a playing source, so the source is stopped first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->alBuffer));
  alSourcei(source, AL_LOOPING, flags ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  gc_assign(c.sample, sample);
  c.flags = flags;
  c.state = 1;
  return 0;
}

int gxtkAudio::StopChannel(int channel) {
  gxtkChannel& c = channels[channel];
  // A paused channel (state 2) is stopped here too.
  if (c.state != 0) {
    alSourceStop(c.source);
    c.state = 0;
  }
  return 0;
}

int gxtkAudio::PauseChannel(int channel) {
  gxtkChannel& c = channels[channel];
  if (c.state == 1) {
    // A source that has already finished is recorded as stopped, not paused.
    if (SourceState(c.source) == AL_STOPPED) {
      c.state = 0;
    } else {
      alSourcePause(c.source);
      c.state = 2;
    }
  }
  return 0;
}

int gxtkAudio::ResumeChannel(int channel) {
  gxtkChannel& c = channels[channel];
  if (c.state == 2) {
    Wake();
    alSourcePlay(c.source);
    c.state = 1;
  }
  return 0;
}

int gxtkAudio::ChannelState(int channel) {
  gxtkChannel& c = channels[channel];
  // This is where a finished non-looping sound drops from 1 to 0.
  if (c.state == 1 && SourceState(c.source) == AL_STOPPED) c.state = 0;
  return c.state;
}

int gxtkAudio::SetVolume(int channel, float volume) {
  alSourcef(channels[channel].AL_Source(), AL_GAIN, volume);
  return 0;
}

int gxtkAudio::SetPan(int channel, float pan) {
  // Pan is an angle in radians on a unit circle: pan 0 gives (0, 0, -1), straight ahead, and pan
  // π/2 gives (1, 0, 0), fully right.
  alSource3f(channels[channel].AL_Source(), AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
  return 0;
}

int gxtkAudio::SetRate(int channel, float rate) {
  alSourcef(channels[channel].AL_Source(), AL_PITCH, rate);
  return 0;
}

int gxtkAudio::Suspend() {
  for (gxtkChannel& c : channels) {
    // The state is left at 1, so Resume can find exactly these sources. Channels paused by
    // PauseChannel have state 2 and stay paused.
    if (c.state == 1 && SourceState(c.source) == AL_PLAYING) alSourcePause(c.source);
  }
  return 0;
}

int gxtkAudio::Resume() {
  for (gxtkChannel& c : channels) {
    if (c.state == 1 && SourceState(c.source) == AL_PAUSED) {
      Wake();
      alSourcePlay(c.source);
    }
  }
  return 0;
}

// A buffer can only be deleted once no source holds it. Sources that have
// stopped (a sample that ran out, or a stopped channel) let go of their buffer
// here; a buffer still held by a playing or paused source makes the delete
// fail and stays listed for a later flush.
void gxtkAudio::FlushDiscarded() {
  if (discarded.empty()) return;
  for (gxtkChannel& c : channels) {
    if (!c.source) continue;
    if (SourceState(c.source) != AL_STOPPED) continue;
    // Detaching the buffer from a stopped source is what lets the delete below succeed.
    if (c.state == 1) c.state = 0;
    alSourcei(c.source, AL_BUFFER, 0);
  }
  size_t kept = 0;
  for (size_t i = 0; i < discarded.size(); ++i) {
    ALuint buffer = discarded[i];
    alGetError();  // start from a clean error flag
    alDeleteBuffers(1, &buffer);
    // Only "still in use" keeps a buffer listed; a name OpenAL does not know
    // (AL_INVALID_NAME) would never become deletable.
    if (alGetError() == AL_INVALID_OPERATION) discarded[kept++] = buffer;
  }
  // Only the buffers that are still held stay listed, in their original order.
  discarded.resize(kept);
}
