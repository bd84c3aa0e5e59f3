// Plain driver that replays fuzz inputs (files or folders of files) through
// the fuzz target, for builds without libFuzzer.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Supplied by the fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Reads the whole file in 4096-byte chunks; it returns false only when the file cannot be opened.
static bool RunFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return false;
  }
  std::vector<uint8_t> bytes;
  unsigned char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    struct stat st;
    if (stat(argv[i], &st) != 0) {
      std::fprintf(stderr, "missing %s\n", argv[i]);
      return 1;
    }
    if (S_ISDIR(st.st_mode)) {
      DIR* d = opendir(argv[i]);
      // A folder that cannot be opened ends the run with 1 and no message.
      if (!d) return 1;
      while (dirent* e = readdir(d)) {
        // Skips every name starting with a dot, which covers "." and "..".
        if (e->d_name[0] == '.') continue;
        if (!RunFile(std::string(argv[i]) + "/" + e->d_name)) return 1;
        ++files;
      }
      closedir(d);
    } else {
      if (!RunFile(argv[i])) return 1;
      ++files;
    }
  }
  std::printf("replayed %d inputs\n", files);
  // Exits 1 when nothing was replayed, as with no arguments or only empty folders.
  return files > 0 ? 0 : 1;
}
