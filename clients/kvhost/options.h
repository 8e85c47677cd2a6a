/*
 * Describes what the command line of kvhost can ask for, with the help text and the error for bad
 * usage.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "database/enums.h"

inline constexpr const char* kHelpText = R"(Usage: kvhost [OPTION]... INPUT [OUTPUT]
Open the drawing INPUT, bring it up to date, print a summary and save it as OUTPUT.
The extension of a file, .dwg or .dxf, tells its format.

  --file-version N  save in version N, 27 to 33, rather than in that of INPUT
  --audit           check the drawing first, and repair what can be repaired
  --help            show this text

Exit status: 0 when all went well; 1 when a drawing could not be read or written,
or an action or a reactor failed (OUTPUT is still saved then); 2 for bad usage.
)";

// main tells this type from other exceptions and answers it with exit status 2.
struct UsageError : std::runtime_error {
  using runtime_error::runtime_error;
};

struct DrawingPath {
  std::filesystem::path path;
  KvDb::FileType type = KvDb::kDwgFile;
};

struct Options {
  // Throws UsageError.
  static Options parse(std::span<const std::string_view> arguments);

  // Nothing else counts then.
  bool wantsHelp = false;
  bool wantsAudit = false;
  DrawingPath input;
  // Empty when only one file is named; then the drawing is evaluated but not saved.
  std::optional<DrawingPath> output;
  // Empty means the version of the input. It is set only together with output, which parse checks.
  std::optional<KvDb::KvDbDwgVersion> outputVersion;
};
