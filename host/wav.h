// RIFF WAVE reader for integer PCM sound files.
//
// The reader never trusts the header: every chunk size is checked against the
// bytes that are really left before anything is skipped or allocated, so a
// damaged or hostile file gives a null result instead of a hang, a crash or a
// huge allocation. It has no dependency on the rest of the runtime, which lets
// the fuzz target link it on its own.
#pragma once

#include <cstddef>
#include <cstdio>

// Decodes the WAV file at the current position of `file` (the file stays open).
// On success returns a malloc'ed buffer of interleaved little-endian PCM that
// the caller frees with free(), and fills the four outputs:
//   *length   frames (samples per channel)
//   *channels interleaved channels
//   *format   bytes per sample (bits per sample / 8)
//   *hertz    frames per second
// On failure returns null and leaves the outputs untouched.
unsigned char* LoadWAV(FILE* file, int* length, int* channels, int* format, int* hertz);

// The same reader over bytes already in memory.
unsigned char* LoadWAVBytes(const unsigned char* data, size_t size, int* length, int* channels,
                            int* format, int* hertz);
