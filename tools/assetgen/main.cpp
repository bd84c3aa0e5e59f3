// zorbel_assetgen: writes the game's data folder (pictures at three art scales,
// fonts, sound effects) and a contact sheet of all frames. The character's
// sheets are written packed, each with its frame table (tools/assetgen/pack.h).
//
//   zorbel_assetgen <data-dir> [--contact-sheet <png>] [--stamp <file>] [--threads <n>]
//   zorbel_assetgen --icons <folder>
//
// The second form writes only the application icon, at every installed size,
// into an icon theme folder ("<folder>/hicolor/48x48/apps/zorbel.png", ...).
//
// Output is deterministic. Files whose bytes would not change are left alone,
// so their timestamps stay put and nothing downstream rebuilds needlessly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/catalog.h"
#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/pack.h"
#include "tools/assetgen/sounds.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Job {
  const ImageEntry* image = nullptr;  // null for a sound
  int scale = 1;
  int sound = 0;
  std::string file;  // relative to the data folder
  long long weight = 0;
  double render_s = 0, encode_s = 0;
  std::vector<uint8_t> bytes;
  std::string table_file;  // a packed picture's frame table, relative to the data folder
  std::vector<uint8_t> table_bytes;
  cairo_surface_t* surface = nullptr;  // kept for scale-1 pictures (contact sheet)
};

bool same_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == bytes;
}

// Writes through a temporary file and a rename, so that a reader never sees
// half a file. Returns 1 when written, 0 when unchanged, -1 on failure.
int write_if_changed(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (same_bytes(path, bytes)) return 0;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return -1;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return -1;
  }
  fs::rename(tmp, path, ec);
  return ec ? -1 : 1;
}

// Packs a sheet's frames (tools/assetgen/pack.h) and encodes the packed
// sheet and its frame table; no bytes when the frames fit no allowed sheet.
void encode_packed(Job& j, cairo_surface_t* full) {
  cairo_surface_flush(full);
  const Sheet& sheet = j.image->sheet;
  const int fw = sheet.frame_w * j.scale, fh = sheet.frame_h * j.scale;
  PackedSheet packed = pack_frames(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(full)),
                                   cairo_image_surface_get_stride(full) / 4, fw, fh, sheet.columns(),
                                   sheet.count, j.scale >= 4 ? 4096 : 2048);
  if (packed.width == 0) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(packed.pixels.data()), CAIRO_FORMAT_ARGB32, packed.width,
      packed.height, packed.width * 4);
  j.bytes = encode_png(s);
  cairo_surface_destroy(s);
  j.table_file = frame_table_name(j.file);
  const std::string table = frame_table_text(packed, fw, fh);
  j.table_bytes.assign(table.begin(), table.end());
}

bool folder_is_complete(const std::string& data_dir, const std::string& stamp_path) {
  std::ifstream stamp(stamp_path);
  std::string file;
  unsigned long long size = 0;
  int count = 0;
  while (stamp >> file >> size) {
    std::error_code ec;
    if (fs::file_size(fs::path(data_dir) / file, ec) != size || ec) return false;
    ++count;
  }
  return count > 0;
}

void usage() {
  std::fprintf(stderr,
               "usage: zorbel_assetgen <data-dir> [--contact-sheet <png>] [--stamp <file>] "
               "[--threads <n>] [--verbose] [--repair]\n"
               "       zorbel_assetgen --icons <folder>\n");
}

int write_icons(const std::string& folder) {
  int failed = 0;
  for (int size : app_icon_sizes()) {
    std::vector<uint8_t> png = app_icon_png(size);
    if (png.empty() || write_if_changed(fs::path(folder) / app_icon_file(size), png) < 0) {
      std::fprintf(stderr, "zorbel_assetgen: could not write the %d pixel icon\n", size);
      ++failed;
    }
  }
  cairo_debug_reset_static_data();
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") return write_icons(argv[2]);
  auto t0 = std::chrono::steady_clock::now();
  std::string data_dir, sheet_path, stamp_path;
  bool verbose = false, repair = false;
  unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--contact-sheet" || a == "--stamp" || a == "--threads") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--contact-sheet")
        sheet_path = v;
      else if (a == "--stamp")
        stamp_path = v;
      else
        threads = static_cast<unsigned>(std::max(1, std::atoi(v.c_str())));
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--repair") {
      repair = true;
    } else if (!a.empty() && a[0] != '-' && data_dir.empty()) {
      data_dir = a;
    } else {
      usage();
      return 2;
    }
  }
  if (data_dir.empty()) {
    usage();
    return 2;
  }

  // --repair: a cheap check run on every build; it regenerates only when a
  // file of the last run's manifest (the stamp) is missing or has another size.
  if (repair && !stamp_path.empty() && folder_is_complete(data_dir, stamp_path)) return 0;

  std::vector<Job> jobs;
  for (const ImageEntry& e : image_catalog()) {
    for (int scale : {1, 2, 4}) {
      if (!e.scaled && scale != 1) continue;
      Job j;
      j.image = &e;
      j.scale = scale;
      j.file = e.scaled ? scaled_file_name(e.name, scale) : e.name + ".png";
      j.weight = static_cast<long long>(e.sheet.width(scale)) * e.sheet.height(scale);
      jobs.push_back(std::move(j));
    }
  }
  for (const SoundSpec& s : sound_list()) {
    Job j;
    j.sound = s.number;
    char name[32];
    std::snprintf(name, sizeof name, "sfx/%03d.wav", s.number);
    j.file = name;
    j.weight = 1000;
    jobs.push_back(std::move(j));
  }
  // Biggest first, so that the workers finish together.
  std::vector<size_t> order(jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return jobs[a].weight > jobs[b].weight; });

  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (;;) {
      size_t k = next.fetch_add(1);
      if (k >= order.size()) return;
      Job& j = jobs[order[k]];
      auto start = std::chrono::steady_clock::now();
      if (j.image) {
        cairo_surface_t* s = render_sheet(j.image->sheet, j.scale, j.image->paint);
        auto mid = std::chrono::steady_clock::now();
        j.render_s = std::chrono::duration<double>(mid - start).count();
        if (j.image->packed)
          encode_packed(j, s);
        else
          j.bytes = encode_png(s);
        j.encode_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - mid).count();
        if (j.scale == 1)
          j.surface = s;
        else
          cairo_surface_destroy(s);
      } else {
        j.bytes = encode_wav(synthesise(j.sound));
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();

  int written = 0, failed = 0;
  size_t total_bytes = 0, files = 0;
  std::string manifest;
  for (const Job& j : jobs) {
    if (j.bytes.empty()) {
      std::fprintf(stderr, "zorbel_assetgen: could not encode %s\n", j.file.c_str());
      ++failed;
      continue;
    }
    int r = write_if_changed(fs::path(data_dir) / j.file, j.bytes);
    if (r < 0) {
      std::fprintf(stderr, "zorbel_assetgen: could not write %s\n", j.file.c_str());
      ++failed;
    }
    written += r > 0;
    total_bytes += j.bytes.size();
    if (verbose)
      std::printf("%-34s %9zu bytes  paint %6.3f s  encode %6.3f s\n", j.file.c_str(), j.bytes.size(),
                  j.render_s, j.encode_s);
    manifest += j.file + " " + std::to_string(j.bytes.size()) + "\n";
    ++files;
    if (!j.table_file.empty()) {
      int t = write_if_changed(fs::path(data_dir) / j.table_file, j.table_bytes);
      if (t < 0) {
        std::fprintf(stderr, "zorbel_assetgen: could not write %s\n", j.table_file.c_str());
        ++failed;
      }
      written += t > 0;
      total_bytes += j.table_bytes.size();
      manifest += j.table_file + " " + std::to_string(j.table_bytes.size()) + "\n";
      ++files;
    } else if (j.image) {
      // A table left beside a picture now written whole would make the
      // loader read it as packed.
      std::error_code ec;
      fs::remove(fs::path(data_dir) / frame_table_name(j.file), ec);
    }
  }

  if (!sheet_path.empty() && failed == 0) {
    std::map<std::string, cairo_surface_t*> scale1;
    for (const Job& j : jobs)
      if (j.surface) scale1[j.image->name] = j.surface;
    std::vector<uint8_t> png = render_contact_sheet(image_catalog(), scale1);
    if (png.empty() || write_if_changed(sheet_path, png) < 0) {
      std::fprintf(stderr, "zorbel_assetgen: could not write the contact sheet %s\n",
                   sheet_path.c_str());
      ++failed;
    }
  }
  for (Job& j : jobs)
    if (j.surface) cairo_surface_destroy(j.surface);
  cairo_debug_reset_static_data();

  if (failed) return 1;
  if (!stamp_path.empty()) {
    std::ofstream stamp(stamp_path, std::ios::trunc);
    stamp << manifest;
    if (!stamp) {
      std::fprintf(stderr, "zorbel_assetgen: could not write %s\n", stamp_path.c_str());
      return 1;
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("zorbel_assetgen: %zu files, %.1f MB, %d changed, %.2f s on %u threads\n",
              files, total_bytes / 1e6, written, secs, threads);
  return 0;
}
