#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// A new, empty folder that goes with all that is in it.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = parent / "kv-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    m_path = pattern;
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  ~TemporaryFolder() { std::filesystem::remove_all(m_path); }

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

  std::string contentsOf(const std::string& name) const {
    return (std::ostringstream() << std::ifstream(m_path / name, std::ios::binary).rdbuf()).str();
  }
  void write(const std::string& name, const std::string& contents) const {
    std::ofstream(m_path / name, std::ios::binary) << contents;
  }

 private:
  std::filesystem::path m_path;
};
