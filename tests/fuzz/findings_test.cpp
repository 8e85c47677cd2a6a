// The inputs that once made a fuzzer fail, each the smallest that it found, go through the fuzzer's own steps again.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "inputs.h"

namespace {

struct Fuzzer {
  const char* name;
  std::function<void(std::string_view)> run;
};

const Fuzzer kFuzzers[] = {
    {"dwg", [](std::string_view input) { loadDrawing(input, KvDb::kDwgFile); }},
    {"dxf", [](std::string_view input) { loadDrawing(input, KvDb::kDxfFile); }},
    {"expression", evaluateExpression},
};

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// What a fuzzer found, in the order of the names.
std::vector<std::filesystem::path> findingsOf(const Fuzzer& fuzzer) {
  const std::filesystem::path folder = std::filesystem::path(KV_FINDINGS_FOLDER) / fuzzer.name;
  std::vector<std::filesystem::path> paths;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) paths.push_back(entry.path());
  }
  std::ranges::sort(paths);
  return paths;
}

TEST(Findings, EachIsHandledWithAStatus) {
  int count = 0;
  for (const Fuzzer& fuzzer : kFuzzers) {
    for (const std::filesystem::path& path : findingsOf(fuzzer)) {
      SCOPED_TRACE(path.filename().string());
      fuzzer.run(contentsOf(path));
      ++count;
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
