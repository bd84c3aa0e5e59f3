// Small helpers for the game tests that run the real application through the
// test driver: finding texts in the display list and naming the sound effects
// that were started.
#ifndef ZORBEL_TESTS_GAME_SCREEN_HELPERS_H
#define ZORBEL_TESTS_GAME_SCREEN_HELPERS_H

#include <cmath>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "tests/game/driver.h"

namespace screens {

// Glyph frame of a character in the game's fonts.
inline float GlyphFrame(char c) { return static_cast<float>(static_cast<unsigned char>(c) - 32); }

// Indexes of records where the visible characters of `text` (spaces are not
// drawn) start as consecutive glyph records of the font slot.
inline std::vector<size_t> FindText(const std::vector<DrawRecord>& recs, int fontSlot, const std::string& text) {
    std::string visible;
    for (char c : text) {
        if (c != ' ') visible += c;
    }
    std::vector<size_t> found;
    if (visible.empty()) return found;
    for (size_t i = 0; i + visible.size() <= recs.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < visible.size() && match; ++k) {
            match = recs[i + k].IsImage(fontSlot) && recs[i + k].frame == GlyphFrame(visible[k]);
        }
        if (match) found.push_back(i);
    }
    return found;
}

inline bool HasText(const std::vector<DrawRecord>& recs, int fontSlot, const std::string& text) {
    return !FindText(recs, fontSlot, text).empty();
}

// Records of an image slot and frame.
inline std::vector<DrawRecord> Images(const std::vector<DrawRecord>& recs, int slot, int frame) {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : recs) {
        if (r.IsImage(slot) && r.frame == static_cast<float>(frame)) out.push_back(r);
    }
    return out;
}

// Where the menu draws the studio logo (image 93), which opens the credits;
// (0, 0) when it is not drawn.
inline void LogoPlace(const std::vector<DrawRecord>& recs, float* x, float* y) {
    *x = 0;
    *y = 0;
    for (const DrawRecord& r : recs) {
        if (r.IsImage(93)) {
            *x = r.x;
            *y = r.y;
        }
    }
}

inline bool Close(float a, float b, float eps = 0.01f) { return std::fabs(a - b) <= eps; }

// Sound slot whose sample was last started on a channel, or -1.
inline int SoundOnChannel(c_MyApp* app, int channel) {
    if (!bb_audio_device) return -1;
    gxtkSample* sample = bb_audio_device->channels[channel].sample;
    if (!sample) return -1;
    for (int slot = 0; slot < app->m_Sfx.Length(); ++slot) {
        c_Sound* sound = app->m_Sfx[slot];
        if (sound && sound->m_sample == sample) return slot;
    }
    return -1;
}

// Follows the game's rotating sound channels: each call returns the sound
// slots started since the previous call, in order.
class SoundLog {
public:
    explicit SoundLog(c_MyApp* app) : app_(app), chan_(app->m_SfxChan) {}
    std::vector<int> Take() {
        std::vector<int> out;
        while (chan_ != app_->m_SfxChan) {
            chan_ = (chan_ + 1) % 24;
            out.push_back(SoundOnChannel(app_, app_->m_ChanMap[chan_]));
        }
        return out;
    }

private:
    c_MyApp* app_;
    int chan_;
};

}  // namespace screens

#endif
