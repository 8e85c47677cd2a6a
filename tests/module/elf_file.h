#pragma once

// What the dynamic linker sees of a 64-bit ELF shared library: the symbols it defines for others and the libraries it
// needs. Enough to check a built module; it throws std::runtime_error for anything it cannot read.

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <elf.h>

class ElfFile {
 public:
  explicit ElfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open " + path);
    m_bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()))) {
      throw std::runtime_error("cannot read " + path);
    }
    const auto& header = at<Elf64_Ehdr>(0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
      throw std::runtime_error(path + " is not a 64-bit ELF file");
    }
    for (int i = 0; i < header.e_shnum; ++i) {
      m_sections.push_back(at<Elf64_Shdr>(header.e_shoff + std::size_t{header.e_shentsize} * i));
    }
  }

  // The names, as mangled, of the functions and data that the file defines with default or protected visibility.
  std::vector<std::string> definedDynamicSymbols() const {
    std::vector<std::string> names;
    const Elf64_Shdr& symbols = section(SHT_DYNSYM);
    for (std::size_t offset = symbols.sh_offset + sizeof(Elf64_Sym); offset < symbols.sh_offset + symbols.sh_size;
         offset += sizeof(Elf64_Sym)) {
      const auto& symbol = at<Elf64_Sym>(offset);
      const int binding = ELF64_ST_BIND(symbol.st_info);
      const int visibility = ELF64_ST_VISIBILITY(symbol.st_other);
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      if (visibility != STV_DEFAULT && visibility != STV_PROTECTED) continue;
      names.emplace_back(string(m_sections.at(symbols.sh_link), symbol.st_name));
    }
    return names;
  }

  // The DT_NEEDED entries, in their order.
  std::vector<std::string> neededLibraries() const {
    std::vector<std::string> names;
    const Elf64_Shdr& dynamic = section(SHT_DYNAMIC);
    for (std::size_t offset = dynamic.sh_offset; offset < dynamic.sh_offset + dynamic.sh_size;
         offset += sizeof(Elf64_Dyn)) {
      const auto& entry = at<Elf64_Dyn>(offset);
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag == DT_NEEDED) names.emplace_back(string(m_sections.at(dynamic.sh_link), entry.d_un.d_val));
    }
    return names;
  }

 private:
  template <class T>
  const T& at(std::size_t offset) const {
    if (offset + sizeof(T) > m_bytes.size()) throw std::runtime_error("ELF file cut short");
    return *reinterpret_cast<const T*>(m_bytes.data() + offset);
  }

  const Elf64_Shdr& section(std::uint32_t type) const {
    for (const Elf64_Shdr& candidate : m_sections) {
      if (candidate.sh_type == type) return candidate;
    }
    throw std::runtime_error("ELF file without section of type " + std::to_string(type));
  }

  std::string string(const Elf64_Shdr& strings, std::size_t index) const {
    if (index >= strings.sh_size) throw std::runtime_error("ELF string outside its table");
    const char* const begin = m_bytes.data() + strings.sh_offset + index;
    return std::string(begin, strnlen(begin, strings.sh_size - index));
  }

  std::vector<char> m_bytes;
  std::vector<Elf64_Shdr> m_sections;
};
