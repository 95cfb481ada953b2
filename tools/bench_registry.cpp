// Registry benchmark: how long the per-user registry file takes to read when a key holds many
// values.
//
//   bench_registry [--names N] [--repeat R]
//
// Writes a registry file whose one key holds N values (100000 by default) into a private
// temporary settings folder, then times, R times each (5 by default):
//   - parsing the file's text alone (TRegFile::Parse and the key's values);
//   - reading the file through TRegistry: KeyExists, which reads and parses the whole file;
//   - OpenKeyReadOnly and one ReadString of the key's last value;
//   - OpenKey with full access and one WriteString of a new text (a read-modify-write of the
//     whole file).
// It prints the median and the slowest run of each in milliseconds.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "RegFileFormat.h"
#include "Registry.h"

namespace {

constexpr char kKey[] = "Software\\Bench";

double SecondsOf(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintTimes(const char* what, std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  std::printf("%-44s median %9.1f ms   slowest %9.1f ms\n", what, seconds[seconds.size() / 2] * 1000,
              seconds.back() * 1000);
}

std::string ValueName(long i) {
  char name[32];
  std::snprintf(name, sizeof name, "Value%07ld", i);
  return name;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "bench_registry: %s\nusage: bench_registry [--names N] [--repeat R]\n", problem);
  return 2;
}

bool ParseCount(const char* text, long largest, long& count) {
  char* end = nullptr;
  count = std::strtol(text, &end, 10);
  return *end == '\0' && count >= 1 && count <= largest;
}

}  // namespace

int main(int argc, char** argv) {
  long names = 100000;
  long repeat = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--names" && i + 1 < argc) {
      if (!ParseCount(argv[++i], 1000000, names)) return Usage("--names wants a whole number from 1 to 1000000");
    } else if (arg == "--repeat" && i + 1 < argc) {
      if (!ParseCount(argv[++i], 1000, repeat)) return Usage("--repeat wants a whole number from 1 to 1000");
    } else {
      return Usage(("unknown or incomplete option: " + arg).c_str());
    }
  }

  // A private settings folder, never the user's own.
  std::string folder = (std::filesystem::temp_directory_path() / "zc-bench-registry-XXXXXX").string();
  if (!mkdtemp(folder.data())) return Usage("can't make a temporary folder");
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  const std::filesystem::path file = std::filesystem::path(folder) / "zindleclock" / "registry.reg";
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary);
    out << "REGEDIT4\n\n[HKEY_CURRENT_USER\\" << kKey << "]\n";
    for (long i = 0; i < names; ++i) out << '"' << ValueName(i) << "\"=\"text " << i << "\"\n";
  }
  std::printf("registry file: %ld values in one key, %.1f MiB\n", names,
              double(std::filesystem::file_size(file)) / (1 << 20));

  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string lastName = ValueName(names - 1);
  std::vector<double> parse, readFile, openAndRead, openAndWrite;
  bool ok = true;
  for (long run = 0; run < repeat; ++run) {
    parse.push_back(SecondsOf([&] {
      std::optional<TRegFile> parsed = TRegFile::Parse(text);
      ok = parsed && parsed->Values(std::string("HKEY_CURRENT_USER\\") + kKey).All().size() == size_t(names) && ok;
    }));
    readFile.push_back(SecondsOf([&] { ok = TRegistry().KeyExists(kKey) && ok; }));
    openAndRead.push_back(SecondsOf([&] {
      TRegistry registry;
      ok = registry.OpenKeyReadOnly(kKey) && registry.ReadString(lastName) == "text " + std::to_string(names - 1) && ok;
    }));
    openAndWrite.push_back(SecondsOf([&] {
      TRegistry registry;
      ok = registry.OpenKey(kKey, false) && ok;
      registry.WriteString("Written", "run " + std::to_string(run));
    }));
  }
  PrintTimes("parse the text (TRegFile::Parse + Values)", parse);
  PrintTimes("read the file (KeyExists)", readFile);
  PrintTimes("OpenKeyReadOnly + ReadString", openAndRead);
  PrintTimes("OpenKey + WriteString", openAndWrite);
  std::filesystem::remove_all(folder);
  if (!ok) std::fprintf(stderr, "bench_registry: a registry operation failed\n");
  return ok ? 0 : 1;
}
