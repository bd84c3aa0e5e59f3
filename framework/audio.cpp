/*
 * Keeps the one audio device that sounds play through and wraps its samples in c_Sound objects.
 * bb_audio_SetAudioDevice installs the device; until then LoadSound returns null and every channel
 * call does nothing. Paths pass through bb_data_FixDataPath before the device loads them. Every
 * channel function returns 0 whether or not a device exists.
 */
#include "framework/audio.h"

#include "host/host.h"

gxtkAudio* bb_audio_device = nullptr;

c_Sound::c_Sound() {}

c_Sound* c_Sound::m_new(gxtkSample* sample) {
    gc_assign(m_sample, sample);
    return this;
}

c_Sound* c_Sound::m_new2() {
    return this;
}

void c_Sound::mark() {
    Object::mark();
    // Marking the sample keeps it alive as long as the sound that holds it.
    gc_mark_q(m_sample);
}

int bb_audio_SetAudioDevice(gxtkAudio* device) {
    gc_assign(bb_audio_device, device);
    return 0;
}

c_Sound* bb_audio_LoadSound(String path) {
    // No device gives null just as a failed load does, so callers must accept null.
    if (!bb_audio_device) return nullptr;
    gxtkSample* sample = bb_audio_device->LoadSample(bb_data_FixDataPath(path));
    if (!sample) return nullptr;
    // A c_Sound is made only for a sample the device actually returned.
    return (new c_Sound())->m_new(sample);
}

int bb_audio_PlaySound(c_Sound* sound, int channel, int flags) {
    // A sound that failed to load is silent rather than fatal.
    if (!sound || !sound->m_sample || !bb_audio_device) return 0;
    bb_audio_device->PlaySample(sound->m_sample, channel, flags);
    return 0;
}

int bb_audio_StopChannel(int channel) {
    if (bb_audio_device) bb_audio_device->StopChannel(channel);
    return 0;
}

int bb_audio_SetChannelVolume(int channel, float volume) {
    if (bb_audio_device) bb_audio_device->SetVolume(channel, volume);
    return 0;
}

int bb_audio_SetChannelPan(int channel, float pan) {
    if (bb_audio_device) bb_audio_device->SetPan(channel, pan);
    return 0;
}

int bb_audio_SetChannelRate(int channel, float rate) {
    if (bb_audio_device) bb_audio_device->SetRate(channel, rate);
    return 0;
}
