// Decode time of every picture in the data folder with stb_image, the way the
// host loads it (stbi_load_from_file, the file's own component count).
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Opens the file anew on each iteration, so file reading is part of the timed work; a file that
// cannot be opened or decoded ends this benchmark with an error instead of timing a failure.
void decode(benchmark::State& state, const std::string& path) {
  long long pixels = 0;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
      state.SkipWithError("cannot open");
      return;
    }
    int w = 0, h = 0, c = 0;
    // A requested component count of 0 keeps the file's own channel count, returned in c.
    unsigned char* px = stbi_load_from_file(f, &w, &h, &c, 0);
    std::fclose(f);
    if (!px) {
      state.SkipWithError("cannot decode");
      return;
    }
    benchmark::DoNotOptimize(px);
    stbi_image_free(px);
    // Each iteration decodes the same file, so the last size stands for all; a 480x640 picture
    // gives 307200.
    pixels = static_cast<long long>(w) * h;
  }
  state.counters["pixels"] = static_cast<double>(pixels);
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  // Counts four bytes per pixel whatever c was: 307200 pixels make 1228800 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * pixels * 4);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = ZORBEL_DATA_DIR;
  std::vector<std::string> files;
  // With an error code, a folder that cannot be opened ends the walk without an exception and
  // registers nothing.
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root, ec))
    if (e.is_regular_file() && e.path().extension() == ".png") files.push_back(e.path().string());
  // Sorting gives a stable run order, since directory order is unspecified.
  std::sort(files.begin(), files.end());
  // The name drops the root and its separator: root/ui/a.png becomes "stbi_decode/ui/a.png".
  for (const std::string& f : files)
    benchmark::RegisterBenchmark(("stbi_decode/" + f.substr(root.size() + 1)).c_str(),
                                 [f](benchmark::State& s) { decode(s, f); })
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
