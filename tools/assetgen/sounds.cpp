/*
 * Builds each sound effect sample by sample and packs it into WAV bytes. synthesise picks a recipe
 * by effect number: it sizes a buffer with silence, mixes struck notes and low-passed noise bursts
 * into it by addition, then calls normalise to scale the mix to a target peak and fade its ends.
 * note and noise grow the buffer when an event runs past its end. encode_wav clamps each float to
 * -1..1 and writes a 44-byte header and 16-bit mono samples. Every number in sound_list has a
 * matching case in synthesise.
 */
#include "tools/assetgen/sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/canvas.h"

namespace assetgen {
namespace {

using Buffer = std::vector<float>;

// The sample count truncates: 0.2 s at 22050 Hz gives 4410 zero samples.
Buffer silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kSampleRate), 0.0f); }

// A struck note: partials (frequency ratio, level, decay rate) under an
// exponential envelope with a short attack. `glide` multiplies the pitch per
// second (1 = steady).
struct Partial {
  // ratio multiplies the note's frequency, level scales the partial's sine, and decay is the
  // per-second rate of its own fade, level·e^(−decay·t).
  double ratio, level, decay;
};

// Mixes one note into b from `at` seconds on, adding to whatever is already there; `vibrato` is
// the depth of a 5.5 Hz pitch wobble.
void note(Buffer& b, double at, double length, double freq, double amp,
          std::initializer_list<Partial> partials, double glide = 1.0, double attack = 0.004,
          double vibrato = 0.0) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t n = static_cast<size_t>(length * kSampleRate);
  // Zero-extends the buffer when the note ends past it, so a recipe may schedule a note beyond its
  // initial silence.
  if (start + n > b.size()) b.resize(start + n, 0.0f);
  // Each partial keeps a running phase, summed from the instantaneous frequency rather than
  // computed as f·t, so glide and vibrato bend the pitch without jumps in the wave.
  std::vector<double> phase(partials.size(), 0.0);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // With glide 0.4 (the knock), the pitch after 0.2 s is 180·0.4^0.2 ≈ 150 Hz.
    double f = freq * std::pow(glide, t) * (1.0 + vibrato * std::sin(2 * M_PI * 5.5 * t));
    // Linear attack: the default 0.004 s reaches full level after about 88 samples.
    double env = std::min(1.0, t / attack);
    // The tail falls linearly over the last 0.01 s, about 220 samples.
    double tail = std::min(1.0, (length - t) / 0.01);  // no click at the end
    double v = 0;
    size_t k = 0;
    for (const Partial& p : partials) {
      // partials near or above the Nyquist frequency would fold back as noise
      if (f * p.ratio > 0.45 * kSampleRate) {
        // k still advances so that phase[k] stays paired with its partial. Example: the sparkle
        // note 2093·1.122^5 ≈ 3721 Hz drops its 2.76 and 5.4 partials, which are above 0.45·22050
        // ≈ 9922 Hz.
        ++k;
        continue;
      }
      phase[k] += 2 * M_PI * f * p.ratio / kSampleRate;
      v += p.level * std::exp(-p.decay * t) * std::sin(phase[k]);
      ++k;
    }
    // Overlapping events can sum past 1; the recipes rescale with normalise afterwards.
    b[start + i] += static_cast<float>(amp * env * tail * v);
  }
}

// Filtered noise burst (one-pole low-pass) for clicks and thuds.
void noise(Buffer& b, double at, double length, double amp, double decay, double cutoff,
           uint32_t seed) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t n = static_cast<size_t>(length * kSampleRate);
  if (start + n > b.size()) b.resize(start + n, 0.0f);
  Rng rng(seed);
  // One-pole low-pass coefficient: for a cutoff of 900 Hz, a = 1 − e^(−2π·900/22050) ≈ 0.226.
  double a = 1.0 - std::exp(-2 * M_PI * cutoff / kSampleRate);
  double y = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // Each new noise value pulls y a fraction a of the way towards it, which smooths away the high
    // frequencies.
    y += a * ((rng.uniform() * 2 - 1) - y);
    b[start + i] += static_cast<float>(amp * std::exp(-decay * t) * y);
  }
}

// Scales b so that its largest absolute sample equals `peak`.
void normalise(Buffer& b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  // An all-zero or empty buffer returns here, before any division by m.
  if (m <= 0) return;
  float k = static_cast<float>(peak / m);
  for (float& v : b) v *= k;
  // fades against clicks at the ends
  size_t f = std::min<size_t>(b.size() / 4, 64);
  for (size_t i = 0; i < f; ++i) {
    // At i = 0 both the first and the last sample are scaled to zero.
    b[i] *= static_cast<float>(i) / f;
    b[b.size() - 1 - i] *= static_cast<float>(i) / f;
  }
}

// Shared partial sets: in kMarimba the upper partials fade fastest (decay 40 and 80 against 14).
const std::initializer_list<Partial> kMarimba = {{1, 1.0, 14}, {4, 0.25, 40}, {10, 0.06, 80}};
const std::initializer_list<Partial> kBell = {{1, 1.0, 6}, {2.76, 0.35, 10}, {5.4, 0.15, 18}};
const std::initializer_list<Partial> kSoft = {{1, 1.0, 8}, {2, 0.2, 14}};

}  // namespace

// Built once on first call and returned by reference.
const std::vector<SoundSpec>& sound_list() {
  static const std::vector<SoundSpec> list = {
      {1, "right kind: a soft marimba note"},
      {2, "exact: a bright two-note bell"},
      {3, "miss: a low muted knock"},
      {4, "solved: a rising arpeggio with sparkle"},
      {5, "out of rows: a falling, wobbling phrase"},
      {95, "chime: a gentle bell"},
      {98, "menu click: a short tick"},
      {99, "peg tap: a small pop"},
  };
  return list;
}

// Unknown numbers take the default case: 0.05 s of silence, not normalised.
Buffer synthesise(int number) {
  Buffer b;
  switch (number) {
    case 1:
      b = silence(0.2);
      note(b, 0, 0.2, 659.3, 1.0, kMarimba);
      normalise(b, 0.6);
      break;
    case 2:
      b = silence(0.34);
      note(b, 0, 0.18, 880, 1.0, kBell);
      // The second bell starts 0.07 s in and lasts 0.27 s, ending at 0.34 s, exactly the buffer
      // length.
      note(b, 0.07, 0.27, 1318.5, 0.9, kBell);
      normalise(b, 0.65);
      break;
    case 3:
      b = silence(0.2);
      note(b, 0, 0.2, 180, 1.0, {{1, 1.0, 22}, {2, 0.3, 30}}, 0.4, 0.002);
      noise(b, 0, 0.06, 0.35, 60, 900, 3);
      normalise(b, 0.55);
      break;
    case 4: {
      b = silence(1.2);
      const double notes[5] = {523.25, 659.26, 783.99, 1046.5, 1318.5};
      // Note i starts at i·0.09 s; the last one starts at 0.36 s and lasts 0.8 s, ending at 1.16
      // s, inside the 1.2 s buffer.
      for (int i = 0; i < 5; ++i) note(b, i * 0.09, i == 4 ? 0.8 : 0.4, notes[i], i == 4 ? 1.0 : 0.8, kBell);
      note(b, 0.36, 0.8, 523.25, 0.5, kSoft);
      note(b, 0.36, 0.8, 659.26, 0.4, kSoft);
      // Six quiet notes from 2093 Hz, each 1.122 times the one before, starting every 0.07 s from
      // 0.45 s.
      for (int i = 0; i < 6; ++i) note(b, 0.45 + i * 0.07, 0.2, 2093 * std::pow(1.122, i), 0.12, kBell);
      normalise(b, 0.7);
      break;
    }
    case 5: {
      b = silence(1.15);
      const double notes[4] = {392.0, 370.0, 349.2, 293.7};
      // The fourth note starts at 0.66 s and lasts 0.5 s. It ends at 1.16 s, past the 1.15 s
      // buffer, so note grows the buffer by about 220 samples. It also decays more slowly, glides
      // down and has vibrato.
      for (int i = 0; i < 4; ++i)
        note(b, i * 0.22, i == 3 ? 0.5 : 0.24, notes[i], 1.0,
             {{1, 1.0, i == 3 ? 3.0 : 6.0}, {2, 0.35, 9}, {3, 0.15, 12}}, i == 3 ? 0.9 : 1.0, 0.015,
             i == 3 ? 0.02 : 0.0);
      normalise(b, 0.6);
      break;
    }
    case 95:
      b = silence(0.6);
      note(b, 0, 0.6, 1174.7, 1.0, kBell);
      note(b, 0.05, 0.55, 1760, 0.4, kBell);
      normalise(b, 0.5);
      break;
    case 98:
      b = silence(0.05);
      note(b, 0, 0.05, 1500, 1.0, {{1, 1.0, 90}, {2.5, 0.4, 140}}, 0.6, 0.001);
      noise(b, 0, 0.01, 0.3, 400, 4000, 98);
      normalise(b, 0.55);
      break;
    case 99:
      b = silence(0.08);
      // Glide 0.15 drops the pop from 950 Hz to about 816 Hz over its 0.08 s.
      note(b, 0, 0.08, 950, 1.0, {{1, 1.0, 45}, {2, 0.2, 70}}, 0.15, 0.001);
      normalise(b, 0.55);
      break;
    default:
      b = silence(0.05);
      break;
  }
  return b;
}

std::vector<uint8_t> encode_wav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> out;
  // The lambdas append fields in little-endian byte order, as RIFF requires.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  // Two bytes per mono sample.
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size counts everything after this field: the remaining 36 header bytes plus the data.
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // integer PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Byte rate is rate × 1 channel × 2 bytes; the next two fields are the block align (2) and the
  // bits per sample (16).
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  tag("data");
  u32(data_bytes);
  for (float s : samples) {
    double v = std::max(-1.0, std::min(1.0, static_cast<double>(s)));
    // Values are clamped and rounded to ±32767; the int16 to uint16 cast keeps the
    // two's-complement bits, so −1.0 is written as 0x8001.
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
  }
  return out;
}

}  // namespace assetgen
