// Image and sound decoding, with fixtures made at test time.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

#include "host/wav.h"
#include "tests/host/host_test_util.h"
#include "tests/host/wav_fixtures.h"

unsigned char* LoadOGG(FILE* f, int* length, int* channels, int* format, int* hertz);

namespace {

// Holds the four out-parameters of the audio loaders, each preset to -7, which no case expects as
// a result, so Untouched() can show that a failing call wrote none of them.
struct AudioOut {
    int length = -7, channels = -7, format = -7, hertz = -7;
    bool Untouched() const { return length == -7 && channels == -7 && format == -7 && hertz == -7; }
};

// One row of the WAV table: the layout given to MakeWav, the name written (its extension picks the
// decoder), whether the load should succeed, and the expected format, channels and length, which
// are 0 and never checked on failing rows.
struct WavCase {
    const char* name;
    WavLayout layout;
    const char* file;
    bool ok;
    int format, channels, length;
};

// Starts from a default WavLayout and lets the lambda change only the fields a row cares about, so
// each row states just how it differs from the default 8-bit mono file.
WavLayout Layout(std::function<void(WavLayout&)> f) {
    WavLayout s;
    f(s);
    return s;
}

TEST(WavDecoding, Table) {
    // Format is bytes per sample and length is in frames: 40 bytes of 16-bit stereo give 40 / (2 *
    // 2) = 10 frames, 9 bytes of 16-bit mono give 9 / 2 = 4 with the odd byte dropped, and the
    // default layout's 16 one-byte samples give 16.
    const WavCase cases[] = {
        {"8-bit mono", Layout([](WavLayout&) {}), "a.wav", true, 1, 1, 16},
        {"16-bit stereo", Layout([](WavLayout& s) { s.bits = 16; s.channels = 2; s.dataBytes = 40; }), "b.wav", true, 2, 2, 10},
        {"16-bit mono, odd tail", Layout([](WavLayout& s) { s.bits = 16; s.dataBytes = 9; }), "c.wav", true, 2, 1, 4},
        {"LIST chunk before data", Layout([](WavLayout& s) { s.before = {"LIST"}; }), "d.wav", true, 1, 1, 16},
        {"two chunks before data", Layout([](WavLayout& s) { s.before = {"LIST", "fact"}; }), "e.wav", true, 1, 1, 16},
        {"longer fmt chunk", Layout([](WavLayout& s) { s.fmtExtra = 2; }), "f.wav", true, 1, 1, 16},
        {"upper-case extension", Layout([](WavLayout&) {}), "SOUND.WAV", true, 1, 1, 16},
        {"empty data chunk", Layout([](WavLayout& s) { s.dataBytes = 0; }), "g.wav", true, 1, 1, 0},
        {"first chunk not fmt", Layout([](WavLayout& s) { s.fmtFirst = false; }), "h.wav", false, 0, 0, 0},
        {"format tag 3", Layout([](WavLayout& s) { s.formatTag = 3; s.bits = 32; }), "i.wav", false, 0, 0, 0},
        {"not RIFF", Layout([](WavLayout& s) { s.riff = "RIFX"; }), "j.wav", false, 0, 0, 0},
        {"not WAVE", Layout([](WavLayout& s) { s.wave = "AVI "; }), "k.wav", false, 0, 0, 0},
        {"0 channels", Layout([](WavLayout& s) { s.channels = 0; }), "l.wav", false, 0, 0, 0},
        {"4 bits per sample", Layout([](WavLayout& s) { s.bits = 4; }), "m.wav", false, 0, 0, 0},
        {"0 bits per sample", Layout([](WavLayout& s) { s.bits = 0; }), "n.wav", false, 0, 0, 0},
        {"data size past the end", Layout([](WavLayout& s) { s.dataSizeOverride = true; s.dataSizeField = 1000; }), "o.wav", false, 0, 0, 0},
        {"data size with top bit", Layout([](WavLayout& s) { s.dataSizeOverride = true; s.dataSizeField = 0xFFFFFFF0u; }), "p.wav", false, 0, 0, 0},
        {"truncated data", Layout([](WavLayout& s) { s.truncateData = true; }), "q.wav", false, 0, 0, 0},
        {"right data, wrong extension", Layout([](WavLayout&) {}), "sound.mp3", false, 0, 0, 0},
    };
    // The fixtures are written under relative names, so they land in this temporary working folder
    // and vanish with it.
    TempCwd tmp;
    BBDesktopHost game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.file, MakeWav(c.layout));
        AudioOut o;
        // The flag is global and outlives each call, so it is cleared before every load to make
        // the check after it see only this call; the reset after the loop keeps it from leaking
        // into later tests.
        gc_force_sweep = false;
        unsigned char* pcm = game.LoadAudioData(String(c.file), &o.length, &o.channels, &o.format, &o.hertz);
        EXPECT_TRUE(gc_force_sweep);  // every opened file forces the sweep
        if (!c.ok) {
            EXPECT_EQ(pcm, nullptr);
            // A rejected file must leave every output at its -7 preset.
            EXPECT_TRUE(o.Untouched());
            std::free(pcm);
            continue;
        }
        // Stops the test here so the byte loop below never reads through a null buffer.
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(o.format, c.format);
        EXPECT_EQ(o.channels, c.channels);
        EXPECT_EQ(o.length, c.length);
        // No row sets a rate, so every successful load reports the layout's default of 22050.
        EXPECT_EQ(o.hertz, 22050);
        // Checks every data byte against the pattern MakeWav wrote, including the ninth byte of
        // the odd-tail case, so the buffer must carry the whole data chunk even though length
        // counts only 4 frames.
        for (uint32_t i = 0; i < c.layout.dataBytes; ++i) ASSERT_EQ(pcm[i], WavDataByte(i)) << i;
        std::free(pcm);
    }
    gc_force_sweep = false;
}

TEST(WavDecoding, HostileChunkSizesEndTheScan) {
    // A filler chunk whose size runs past the end, and one whose size reads
    // as negative (which would seek backwards for ever).
    for (uint32_t size : {0x7FFFFFF0u, 0x80000000u, 0xFFFFFFF4u, 0xFFFFFFFFu, 100u}) {
        std::vector<uint8_t> v = MakeWav(WavLayout());
        // Turn the data chunk into an unknown chunk with a bad size.
        size_t at = v.size() - 16 - 8;
        ASSERT_EQ(std::string(v.begin() + at, v.begin() + at + 4), "data");
        v[at] = 'j'; v[at + 1] = 'u'; v[at + 2] = 'n'; v[at + 3] = 'k';
        // Stores the size low byte first, as RIFF sizes are kept; 100 becomes 64 00 00 00 in hex.
        for (int i = 0; i < 4; ++i) v[at + 4 + i] = uint8_t(size >> (8 * i));
        AudioOut o;
        EXPECT_EQ(LoadWAVBytes(v.data(), v.size(), &o.length, &o.channels, &o.format, &o.hertz), nullptr) << size;
        EXPECT_TRUE(o.Untouched());
    }
    AudioOut o;
    // A null buffer of length 0 must give null like any other short input.
    EXPECT_EQ(LoadWAVBytes(nullptr, 0, &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    // Every prefix of a good file is rejected cleanly.
    std::vector<uint8_t> good = MakeWav(WavLayout());
    // Tries every length from 0 up to one byte short of the full file; o is shared by all these
    // calls, so the single check after the loop shows that none of them wrote an output.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(LoadWAVBytes(good.data(), n, &o.length, &o.channels, &o.format, &o.hertz), nullptr) << n;
    EXPECT_TRUE(o.Untouched());
}

// The same bytes go through the FILE* reader and the memory reader; 4000 bytes of 16-bit stereo
// are 4000 / 4 = 1000 frames, and the LIST chunk makes both skip a filler chunk first.
TEST(WavDecoding, FileAndMemoryReadersAgree) {
    TempCwd tmp;
    WavLayout s;
    s.bits = 16;
    s.channels = 2;
    s.dataBytes = 4000;
    s.before = {"LIST"};
    std::vector<uint8_t> v = MakeWav(s);
    WriteFile("x.wav", v);
    FILE* f = std::fopen("x.wav", "rb");
    ASSERT_NE(f, nullptr);
    AudioOut a, b;
    unsigned char* p = LoadWAV(f, &a.length, &a.channels, &a.format, &a.hertz);
    std::fclose(f);
    unsigned char* q = LoadWAVBytes(v.data(), v.size(), &b.length, &b.channels, &b.format, &b.hertz);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(a.length, 1000);
    EXPECT_EQ(a.length, b.length);
    // Compares the whole 4000-byte data chunk, not just the reported sizes.
    EXPECT_EQ(0, std::memcmp(p, q, 4000));
    std::free(p);
    std::free(q);
}

// A file that is never found must not set the flag, while an existing empty file is opened and
// does set it, even though both decoders then return null.
TEST(AudioDecoding, MissingFilesGiveNullWithoutForcingASweep) {
    TempCwd tmp;
    BBDesktopHost game;
    AudioOut o;
    gc_force_sweep = false;
    EXPECT_EQ(game.LoadAudioData(S(u"none.wav"), &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    // This root maps to no file path, so the lookup fails before anything is opened.
    EXPECT_EQ(game.LoadAudioData(S(u"gorvan://other/a.wav"), &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    EXPECT_FALSE(gc_force_sweep);
    WriteFile("empty.wav", {});
    WriteFile("empty.ogg", {});
    EXPECT_EQ(game.LoadAudioData(S(u"empty.wav"), &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    EXPECT_EQ(game.LoadAudioData(S(u"empty.ogg"), &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    // o is shared by all four failing calls, so none of them may have written an output.
    EXPECT_TRUE(o.Untouched());
    EXPECT_TRUE(gc_force_sweep);
    gc_force_sweep = false;
}

// Makes an Ogg Vorbis file of `frames` stereo frames with sox.
bool MakeOgg(const std::string& name, int frames) {
    // -n makes sox synthesize from no input, and the trailing s makes the length a count of
    // samples, so frames becomes the exact frame count checked later; stderr is folded into
    // stdout.
    std::string cmd = "sox -q -r 44100 -c 2 -n '" + name + "' synth " + std::to_string(frames) +
                      "s sine 440 vol 0.8 2>&1";
    // True only when the shell reports exit status 0.
    return std::system(cmd.c_str()) == 0;
}

TEST(OggDecoding, KnownFrameCount) {
    TempCwd tmp;
    ASSERT_TRUE(MakeOgg("tone.ogg", 10000)) << "sox with Ogg Vorbis support is needed (scripts/setup.sh installs it)";
    BBDesktopHost game;
    AudioOut o;
    gc_force_sweep = false;
    unsigned char* pcm = game.LoadAudioData(S(u"tone.ogg"), &o.length, &o.channels, &o.format, &o.hertz);
    ASSERT_NE(pcm, nullptr);
    EXPECT_TRUE(gc_force_sweep);
    EXPECT_EQ(o.length, 10000);
    EXPECT_EQ(o.channels, 2);
    // A format of 2 means two bytes per sample, which is why the buffer is read as shorts below.
    EXPECT_EQ(o.format, 2);
    EXPECT_EQ(o.hertz, 44100);
    // The tone is there: the samples are not all silent.
    const short* s = reinterpret_cast<const short*>(pcm);
    int peak = 0;
    for (int i = 0; i < 2 * 10000; ++i) peak = std::max(peak, std::abs(int(s[i])));
    // A sine at volume 0.8 peaks near 0.8 * 32767, about 26200, well above this bound; silence
    // would peak near 0.
    EXPECT_GT(peak, 10000);
    std::free(pcm);
    // Upper-case extension.
    ASSERT_EQ(rename("tone.ogg", "TONE.OGG"), 0);
    pcm = game.LoadAudioData(S(u"TONE.OGG"), &o.length, &o.channels, &o.format, &o.hertz);
    EXPECT_NE(pcm, nullptr);
    std::free(pcm);
    gc_force_sweep = false;
}

TEST(OggDecoding, TruncatedStreamsNeverCrash) {
    TempCwd tmp;
    ASSERT_TRUE(MakeOgg("tone.ogg", 10000));
    std::vector<unsigned char> whole = ReadFile("tone.ogg");
    ASSERT_GT(whole.size(), 200u);
    BBDesktopHost game;
    // Cut inside the headers: no stream at all.
    for (size_t n : {size_t(1), size_t(30), size_t(100)}) {
        WriteFile("cut.ogg", std::vector<unsigned char>(whole.begin(), whole.begin() + n));
        AudioOut o;
        EXPECT_EQ(game.LoadAudioData(S(u"cut.ogg"), &o.length, &o.channels, &o.format, &o.hertz), nullptr) << n;
        EXPECT_TRUE(o.Untouched());
    }
    // Cut inside the audio: stb_vorbis refuses the stream.
    WriteFile("half.ogg", std::vector<unsigned char>(whole.begin(), whole.begin() + whole.size() / 2));
    AudioOut o;
    EXPECT_EQ(game.LoadAudioData(S(u"half.ogg"), &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    EXPECT_TRUE(o.Untouched());
    // Garbage with the right extension.
    std::vector<unsigned char> junk(3000);
    // Fills the buffer with the low byte of i * 131 + 17, a varied pattern; only a null result is
    // required here, so o is not checked.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = (unsigned char)(i * 131 + 17);
    WriteFile("junk.ogg", junk);
    EXPECT_EQ(game.LoadAudioData(S(u"junk.ogg"), &o.length, &o.channels, &o.format, &o.hertz), nullptr);
    gc_force_sweep = false;
}

struct PngCase {
    int comp;
};

TEST(ImageDecoding, PngComponentsAndPixels) {
    TempCwd tmp;
    BBDesktopHost game;
    const int w = 3, h = 2;
    // Covers one to four channels per pixel; each written PNG must come back with the same count.
    for (int comp : {1, 2, 3, 4}) {
        SCOPED_TRACE(comp);
        std::vector<unsigned char> px(size_t(w * h * comp));
        // The pattern depends on comp, so each file's pixels differ from the others.
        for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)(i * 40 + comp);
        std::string name = "img" + std::to_string(comp) + ".png";
        // Rows are tightly packed: the stride is w * comp bytes.
        ASSERT_NE(stbi_write_png(name.c_str(), w, h, comp, px.data(), w * comp), 0);
        int W = 0, H = 0, C = 0;
        gc_force_sweep = false;
        unsigned char* p = game.LoadImageData(String(name.c_str()), &W, &H, &C);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(gc_force_sweep);
        EXPECT_EQ(W, w);
        EXPECT_EQ(H, h);
        EXPECT_EQ(C, comp);
        EXPECT_EQ(0, std::memcmp(p, px.data(), px.size()));  // rows top to bottom, no conversion
        std::free(p);
    }
    // JPEG compression is lossy, so only the channel count is checked, not the pixels.
    std::vector<unsigned char> rgb(size_t(8 * 8 * 3), 128);
    ASSERT_NE(stbi_write_jpg("photo.jpg", 8, 8, 3, rgb.data(), 90), 0);
    int W, H, C;
    unsigned char* p = game.LoadImageData(S(u"photo.jpg"), &W, &H, &C);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(C, 3);
    std::free(p);
    gc_force_sweep = false;
}

TEST(ImageDecoding, BrokenFilesGiveNull) {
    TempCwd tmp;
    BBDesktopHost game;
    std::vector<unsigned char> px(size_t(16 * 16 * 4), 200);
    ASSERT_NE(stbi_write_png("whole.png", 16, 16, 4, px.data(), 16 * 4), 0);
    std::vector<unsigned char> whole = ReadFile("whole.png");
    // Cuts at empty, after the 8-byte PNG signature, inside the header chunk, at the middle, and
    // just before the last 12 bytes, which in a PNG hold the closing IEND chunk.
    for (size_t n : {size_t(0), size_t(8), size_t(30), whole.size() / 2, whole.size() - 12}) {
        WriteFile("cut.png", std::vector<unsigned char>(whole.begin(), whole.begin() + n));
        int W = -7, H = -7, C = -7;
        gc_force_sweep = false;
        EXPECT_EQ(game.LoadImageData(S(u"cut.png"), &W, &H, &C), nullptr) << n;
        // Every cut file exists and is opened, so each sets the flag even though decoding fails.
        EXPECT_TRUE(gc_force_sweep);
    }
    gc_force_sweep = false;
    int W, H, C;
    EXPECT_EQ(game.LoadImageData(S(u"missing.png"), &W, &H, &C), nullptr);
    // A missing file is never opened, so the flag stays clear.
    EXPECT_FALSE(gc_force_sweep);
}

TEST(ImageDecoding, ImagesLargerThanTheRendererTakesAreRefusedBeforeDecoding) {
    TempCwd tmp;
    BBDesktopHost game;
    ASSERT_EQ(BBDesktopHost::maxImageSide, 8192);
    struct Case {
        int w, h;
        bool loads;
    } cases[] = {{8192, 1, true}, {1, 8192, true}, {8193, 1, false}, {1, 8193, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // One byte per pixel, since the PNGs below are written with a single channel.
        std::vector<unsigned char> px(size_t(c.w) * size_t(c.h), 77);
        ASSERT_NE(stbi_write_png("line.png", c.w, c.h, 1, px.data(), c.w), 0);
        int W = -7, H = -7, C = -7;
        gc_force_sweep = false;
        unsigned char* p = game.LoadImageData(S(u"line.png"), &W, &H, &C);
        EXPECT_EQ(p != nullptr, c.loads);
        // Even a refused image was opened to read its size, so the flag is still set.
        EXPECT_TRUE(gc_force_sweep) << "the file opened";
        if (p) {
            EXPECT_EQ(W, c.w);
            EXPECT_EQ(H, c.h);
        }
        std::free(p);
    }
    // A small file whose header claims 16384 x 16384 (a gigabyte of pixels).
    std::vector<unsigned char> px(16 * 16 * 4, 9);
    ASSERT_NE(stbi_write_png("small.png", 16, 16, 4, px.data(), 16 * 4), 0);
    std::vector<unsigned char> bytes = ReadFile("small.png");
    ASSERT_GT(bytes.size(), 24u);
    // After the 8-byte signature come the IHDR length and type, so width sits at offset 16 and
    // height at 20; 00 00 40 00 is 16384, and 16384 * 16384 * 4 bytes is the gigabyte in the
    // comment.
    for (int i : {16, 20}) {  // IHDR width and height, big-endian
        bytes[i] = 0;
        bytes[i + 1] = 0;
        bytes[i + 2] = 0x40;
        bytes[i + 3] = 0;
    }
    WriteFile("huge.png", bytes);
    int W, H, C;
    // The pixel data still describes 16 x 16, so only a check on the header's size can give null
    // here.
    EXPECT_EQ(game.LoadImageData(S(u"huge.png"), &W, &H, &C), nullptr);
    gc_force_sweep = false;
}

}  // namespace
