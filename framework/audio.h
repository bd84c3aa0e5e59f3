// Sounds: samples loaded from the data folder, played on numbered channels.
#pragma once

#include "runtime/runtime.h"
#include "audio/audio.h"

// Holds one loaded sample; m_new2 leaves it null, a sound that bb_audio_PlaySound treats as
// silent.
class c_Sound : public Object {
public:
    gxtkSample* m_sample = nullptr;

    c_Sound();
    c_Sound* m_new(gxtkSample* sample);
    c_Sound* m_new2();
    void mark() override;
};

// Null until bb_audio_SetAudioDevice; each bb_audio_ function checks it first.
extern gxtkAudio* bb_audio_device;

int bb_audio_SetAudioDevice(gxtkAudio* device);
c_Sound* bb_audio_LoadSound(String path);
int bb_audio_PlaySound(c_Sound* sound, int channel, int flags);
int bb_audio_StopChannel(int channel);
int bb_audio_SetChannelVolume(int channel, float volume);
int bb_audio_SetChannelPan(int channel, float pan);
int bb_audio_SetChannelRate(int channel, float rate);
