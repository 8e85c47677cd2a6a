/*
 * Checks what the built module exports and links to against lists of what is expected. The first
 * test takes each defined dynamic symbol, lets MangledName work out its owner and sorts it into
 * found or unexpected; what the lists name but found lacks is missing, so the check runs both
 * ways. MangledName reads just enough of the Itanium mangling to get the outermost scope and the
 * member after it, moving forward through the text. The second test pins that reader down on fixed
 * names, and the last one looks at the needed libraries.
 */
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "base/dynamic_linker.h"
#include "module/elf_file.h"
#include "module/expected_exports.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::string modulePath() { return kvrxLibraryFolder() + "/KvDbConstraints.kvm"; }

// Whom an exported symbol belongs to: a class (or namespace) with the member's name where it has one, or, for a free
// function or variable, only its name. Read from the mangled name, which says it without a return type in the way.
struct SymbolOwner {
  std::string scope;
  std::string name;
};

// Serves one call: owner() moves m_pos as it reads, so a second call would start where the first
// stopped. The text is only viewed, so it must outlive the object.
class MangledName {
 public:
  explicit MangledName(std::string_view text) : m_text(text) {}

  SymbolOwner owner() {
    // C linkage leaves a name unmangled, so it is its own owner: kvrxGetApiVersion comes back
    // whole.
    if (!skip("_Z")) return {"", std::string(m_text)};
    if (skip("TV") || skip("TI") || skip("TS") || skip("TT")) return {typeScope(), ""};  // tables and type info
    skip("GV");                                                   // a guard variable belongs with what it guards
    // A virtual thunk carries two offsets, the other kind one. In _ZThn8_N8Variable8evaluateEv the
    // n8_ is dropped and the rest reads as Variable and evaluate.
    const int callOffsets = skip("Th") ? 1 : skip("Tv") ? 2 : 0;  // a thunk belongs with its function
    for (int i = 0; i < callOffsets; ++i) skipCallOffset();
    skipLocalScopes();
    if (skip("N")) {
      while (!atEnd() && std::string_view("rVKRO").find(m_text[m_pos]) != std::string_view::npos) ++m_pos;
      if (skipStandardPrefix()) return {"std", ""};
      const std::string scope = sourceName();
      // Only the first two parts of a nested name count: _ZNK15KvDbAssocAction6statusEv gives
      // KvDbAssocAction and status. A constructor (C2) or template arguments (I) follow the scope
      // without a digit, so the name stays empty and the symbol counts for the class as a whole.
      return {scope, atDigit() ? sourceName() : ""};
    }
    if (skipStandardPrefix() || skip("nw") || skip("na") || skip("dl") || skip("da")) return {"std", ""};
    return {"", atDigit() ? sourceName() : std::string(m_text)};
  }

 private:
  bool atEnd() const { return m_pos >= m_text.size(); }
  bool atDigit() const { return !atEnd() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])); }

  bool skip(std::string_view prefix) {
    if (m_text.substr(m_pos, prefix.size()) != prefix) return false;
    m_pos += prefix.size();
    return true;
  }

  // What is local to a function belongs with that function.
  void skipLocalScopes() {
    while (skip("Z")) continue;
  }

  // std:: and its abbreviations for the allocator and the strings and streams.
  bool skipStandardPrefix() {
    return std::ranges::any_of(std::initializer_list<std::string_view>{"St", "Sa", "Sb", "Ss", "Si", "So", "Sd"},
                               [&](std::string_view prefix) { return skip(prefix); });
  }

  void skipCallOffset() {
    skip("n");
    while (atDigit()) ++m_pos;
    skip("_");
  }

  // Tables and type info of a nested class count for the outermost one:
  // _ZTIN26SdEvaDataConverterGripEdit12GripDragInfoE gives SdEvaDataConverterGripEdit, and what
  // follows is left unread.
  std::string typeScope() {
    if (skip("N")) {
      while (!atEnd() && std::string_view("rVK").find(m_text[m_pos]) != std::string_view::npos) ++m_pos;
    }
    if (skipStandardPrefix()) return "std";
    return sourceName();
  }

  // Reads a length and then as many characters: 16KvDbAssocNetwork5rxRow gives KvDbAssocNetwork
  // and leaves m_pos at the 5. Without a digit the length is 0, the result empty and the position
  // unchanged.
  std::string sourceName() {
    std::size_t length = 0;
    while (atDigit()) length = length * 10 + static_cast<std::size_t>(m_text[m_pos++] - '0');
    const std::string name(m_text.substr(m_pos, length));
    m_pos += length;
    return name;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

// Instantiations of the standard library's templates over built-in types keep the library's visibility.
bool isStandardLibrary(const std::string& scope) {
  return scope == "std" || scope == "__gnu_cxx" || scope == "__cxxabiv1";
}

// The address sanitizer marks each exported variable with one of these.
bool isSanitizerMark(std::string_view symbol) { return symbol.starts_with("__odr_asan"); }

template <class Range>
bool contains(const Range& range, std::string_view name) {
  return std::ranges::find(range, name) != std::ranges::end(range);
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
  return text;
}

TEST(Exports, AreTheEntryPointsAndWhatClientsMayUse) {
  const std::vector<std::string> symbols = ElfFile(modulePath()).definedDynamicSymbols();
  std::set<std::string> unexpected;
  std::set<std::string> found;
  for (const std::string& symbol : symbols) {
    if (isSanitizerMark(symbol)) continue;
    if (contains(kEntryPoints, symbol)) {
      found.insert(symbol);
      continue;
    }
    const SymbolOwner owner = MangledName(symbol).owner();
    if (isStandardLibrary(owner.scope)) continue;
    const std::string member = owner.scope + "::" + owner.name;
    const bool isListedMember = std::ranges::any_of(kExportedMembers, [&](const ExportedMember& listed) {
      return owner.scope == listed.className && owner.name == listed.member;
    });
    // A class listed as a whole admits each of its members and is recorded once, by its name. The
    // inline classes in the next branch are admitted without being recorded, so their absence is
    // not reported as missing.
    if (owner.scope.empty() ? contains(kExportedFunctions, owner.name) : contains(kExportedClasses, owner.scope)) {
      found.insert(owner.scope.empty() ? owner.name : owner.scope);
    } else if (contains(kExportedInlineClasses, owner.scope)) {
    } else if (isListedMember) {
      found.insert(member);
    } else {
      // Where a class is exported member by member, the stray member is named; otherwise the class
      // name alone goes in, and the set folds its many symbols into one entry.
      const bool isPartlyExported = std::ranges::any_of(
          kExportedMembers, [&](const ExportedMember& listed) { return owner.scope == listed.className; });
      unexpected.insert(owner.scope.empty() ? owner.name : isPartlyExported ? member : owner.scope);
    }
  }
  EXPECT_THAT(unexpected, IsEmpty()) << "exported, but no client needs it: " << joined(unexpected);

  std::set<std::string> missing;
  for (const char* const name : kEntryPoints) {
    if (!found.contains(name)) missing.insert(name);
  }
  for (const char* const name : kExportedFunctions) {
    if (!found.contains(name)) missing.insert(name);
  }
  for (const char* const name : kExportedClasses) {
    if (!found.contains(name)) missing.insert(name);
  }
  // The key has to be spelled like member above, scope::name, or a found member would look
  // missing.
  for (const auto& [className, member] : kExportedMembers) {
    if (!found.contains(std::string(className) + "::" + member)) missing.insert(std::string(className) + "::" + member);
  }
  EXPECT_THAT(missing, IsEmpty()) << "clients need it, but it is not exported: " << joined(missing);
}

TEST(Exports, ReadTheOwnerOfASymbolFromItsMangledName) {
  const std::pair<const char*, SymbolOwner> cases[] = {
      {"kvrxGetApiVersion", {"", "kvrxGetApiVersion"}},
      {"_Z11dummyStringv", {"", "dummyString"}},
      {"_ZN16KvDbAssocNetwork5rxRowE", {"KvDbAssocNetwork", "rxRow"}},
      {"_ZNK15KvDbAssocAction6statusEv", {"KvDbAssocAction", "status"}},
      {"_ZN15KvDbAssocActionC2E24KvDbAssocCreateImpObject", {"KvDbAssocAction", ""}},
      {"_ZTV16KvDbAssocNetwork", {"KvDbAssocNetwork", ""}},
      {"_ZTIN26SdEvaDataConverterGripEdit12GripDragInfoE", {"SdEvaDataConverterGripEdit", ""}},
      {"_ZThn8_N8Variable8evaluateEv", {"Variable", "evaluate"}},
      {"_ZN12SurfaceValueIdE8kMissingE", {"SurfaceValue", ""}},
      {"_ZNSt6vectorIiSaIiEE9push_backERKi", {"std", ""}},
      {"_ZGVZ11dummyStringvE5empty", {"", "dummyString"}},
      {"_ZZZN5Param6filingEvENKUlvE_clEv", {"Param", "filing"}},
      {"_ZNSaI15KvDbItemLocatorEC2Ev", {"std", ""}},
      {"_ZnwmPv", {"std", ""}},
  };
  for (const auto& [mangled, expected] : cases) {
    const SymbolOwner owner = MangledName(mangled).owner();
    EXPECT_EQ(owner.scope, expected.scope) << mangled;
    EXPECT_EQ(owner.name, expected.name) << mangled;
  }
}

TEST(Exports, TheModuleNeedsOnlyTheHostLibrariesAndTheRunTimes) {
  std::set<std::string> allowed = {"libkvbase", "libkvdb", "libstdc++", "libm", "libgcc_s", "libc"};
#if defined(__SANITIZE_ADDRESS__)
  allowed.insert({"libasan", "libubsan"});
#endif
  const std::vector<std::string> needed = ElfFile(modulePath()).neededLibraries();
  std::set<std::string> others;
  for (const std::string& library : needed) {
    // libstdc++.so.6 becomes libstdc++, so the version does not matter. A name without .so is kept
    // whole, since find then gives npos.
    const std::string stem = library.substr(0, library.find(".so"));
    if (!allowed.contains(stem)) others.insert(library);
  }
  EXPECT_THAT(others, IsEmpty());
  // The allowed set alone would accept a module linked to neither host library, so both are
  // demanded here.
  EXPECT_THAT(needed, Contains(StartsWith("libkvbase.so.")));
  EXPECT_THAT(needed, Contains(StartsWith("libkvdb.so.")));
}

}  // namespace
