#include "host/wav.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Byte source for the reader: a stdio file or a memory block. Both know how
// many bytes are left, so chunk sizes can be checked before they are used.
class WavSource {
 public:
  virtual ~WavSource() {}
  virtual bool Read(void* dst, size_t n) = 0;
  virtual bool Skip(uint64_t n) = 0;
  virtual uint64_t Remaining() const = 0;

  // Little-endian 16-bit (unsigned) value; -1 when the read fails.
  int readShort() {
    unsigned char b[2];
    if (!Read(b, 2)) return -1;
    return b[0] | (b[1] << 8);
  }
  // Little-endian 32-bit value; false when the read fails.
  bool readU32(uint32_t* v) {
    unsigned char b[4];
    if (!Read(b, 4)) return false;
    *v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return true;
  }
  bool readId(char id[4]) { return Read(id, 4); }
};

class FileSource : public WavSource {
 public:
  explicit FileSource(FILE* f) : f_(f) {
    long start = std::ftell(f);
    if (start >= 0 && std::fseek(f, 0, SEEK_END) == 0) {
      long end = std::ftell(f);
      if (end >= start) {
        pos_ = uint64_t(start);
        size_ = uint64_t(end);
      }
      std::fseek(f, start, SEEK_SET);
    }
  }
  bool Read(void* dst, size_t n) override {
    if (n > Remaining()) return false;
    if (std::fread(dst, 1, n, f_) != n) return false;
    pos_ += n;
    return true;
  }
  bool Skip(uint64_t n) override {
    if (n > Remaining()) return false;
    if (std::fseek(f_, long(n), SEEK_CUR) != 0) return false;
    pos_ += n;
    return true;
  }
  uint64_t Remaining() const override { return size_ - pos_; }

 private:
  FILE* f_;
  uint64_t pos_ = 0, size_ = 0;  // an unseekable file reads as empty
};

class MemorySource : public WavSource {
 public:
  MemorySource(const unsigned char* p, size_t n) : p_(p), size_(n) {}
  bool Read(void* dst, size_t n) override {
    if (n > Remaining()) return false;
    if (n) std::memcpy(dst, p_ + pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(uint64_t n) override {
    if (n > Remaining()) return false;
    pos_ += n;
    return true;
  }
  uint64_t Remaining() const override { return size_ - pos_; }

 private:
  const unsigned char* p_;
  size_t size_;
  size_t pos_ = 0;
};

unsigned char* Decode(WavSource& in, int* length, int* channels, int* format, int* hertz) {
  char id[4];
  uint32_t u32;

  if (!in.readId(id) || std::memcmp(id, "RIFF", 4) != 0) return nullptr;
  in.readU32(&u32);  // RIFF size: not trusted, not needed
  if (!in.readId(id) || std::memcmp(id, "WAVE", 4) != 0) return nullptr;
  if (!in.readId(id) || std::memcmp(id, "fmt ", 4) != 0) return nullptr;

  uint32_t fmtSize;
  if (!in.readU32(&fmtSize)) return nullptr;
  if (in.readShort() != 1) return nullptr;  // integer PCM only
  int chans = in.readShort();
  uint32_t rate;
  if (!in.readU32(&rate)) return nullptr;
  if (!in.readU32(&u32)) return nullptr;  // byte rate
  if (in.readShort() < 0) return nullptr;  // block align
  int bits = in.readShort();
  if (chans <= 0 || bits < 8) return nullptr;
  int bytesPerSample = bits / 8;
  int frameSize = bytesPerSample * chans;
  if (frameSize <= 0) return nullptr;
  if (fmtSize & 0x80000000u) return nullptr;
  if (fmtSize > 16 && !in.Skip(fmtSize - 16)) return nullptr;

  // Chunks up to the first "data" chunk. Every size is checked against the
  // bytes left, so the scan always moves forward and always ends.
  for (;;) {
    if (!in.readId(id)) return nullptr;
    uint32_t size;
    if (!in.readU32(&size)) return nullptr;
    if ((size & 0x80000000u) || size > in.Remaining()) return nullptr;
    if (std::memcmp(id, "data", 4) == 0) {
      unsigned char* buf = static_cast<unsigned char*>(std::malloc(size ? size : 1));
      if (!buf) return nullptr;
      if (!in.Read(buf, size)) {
        std::free(buf);
        return nullptr;
      }
      *format = bytesPerSample;
      *channels = chans;
      *hertz = int(rate);
      *length = int(size / uint32_t(frameSize));
      return buf;
    }
    if (!in.Skip(size)) return nullptr;  // no pad byte after odd sizes
  }
}

}  // namespace

unsigned char* LoadWAV(FILE* file, int* length, int* channels, int* format, int* hertz) {
  if (!file) return nullptr;
  FileSource in(file);
  return Decode(in, length, channels, format, hertz);
}

unsigned char* LoadWAVBytes(const unsigned char* data, size_t size, int* length, int* channels,
                            int* format, int* hertz) {
  if (!data && size) return nullptr;
  MemorySource in(data, size);
  return Decode(in, length, channels, format, hertz);
}
