/*
 * Turns the command line into Options, throwing UsageError for whatever does not fit.
 */
#include "kvhost/options.h"

#include <charconv>
#include <vector>

#include "filing/drawing_file.h"

namespace {

KvDb::KvDbDwgVersion parseVersion(std::string_view text) {
  int number = 0;
  const char* const end = text.data() + text.size();
  // Comparing with end refuses trailing characters, as in "27x". For empty or overflowing text
  // number stays 0, and the refusal is left to isKnownVersion.
  if (std::from_chars(text.data(), end, number).ptr != end || !KvDbFileFormat::isKnownVersion(number)) {
    throw UsageError("--file-version needs a number from " + std::to_string(KvDb::kOldestVersion) + " to " +
                     std::to_string(KvDb::kCurrentVersion));
  }
  return static_cast<KvDb::KvDbDwgVersion>(number);
}

DrawingPath parsePath(const std::filesystem::path& path) {
  const auto type = kvdbFileTypeOf(path);
  if (!type) throw UsageError(path.string() + " ends neither in .dwg nor in .dxf");
  return {path, *type};
}

}  // namespace

Options Options::parse(std::span<const std::string_view> arguments) {
  Options options;
  std::vector<std::string_view> files;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Drops what was gathered and ignores what follows, though a bad argument further left has
    // already thrown.
    if (argument == "--help") return {.wantsHelp = true};
    if (argument == "--audit") {
      options.wantsAudit = true;
    } else if (argument == "--file-version") {
      // Takes the next argument too. When there is none, the empty text goes to parseVersion.
      options.outputVersion = parseVersion(++i < arguments.size() ? arguments[i] : "");
    } else if (argument.starts_with('-')) {
      throw UsageError("there is no option " + std::string(argument));
    } else {
      files.push_back(argument);
    }
  }

  if (files.empty() || files.size() > 2) throw UsageError("name one drawing to read, and at most one to write");
  options.input = parsePath(files[0]);
  if (files.size() == 2) options.output = parsePath(files[1]);
  // Checked after the loop, since options and files may come in any order.
  if (options.outputVersion && !options.output) throw UsageError("--file-version needs a drawing to write");
  return options;
}
