#include "base/units_formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/string.h"

namespace {

constexpr double kInchesPerFoot = 12;

std::optional<double> decimal(std::wstring_view text) {
  const auto belongs = [](wchar_t c) {
    return kvIsDigit(c) || std::wstring_view(L".eE+-").find(c) != std::wstring_view::npos;
  };
  if (text.empty() || text.front() == L'-' || !std::ranges::all_of(text, belongs)) return std::nullopt;
  const std::string narrow(text.begin(), text.end());
  double value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  return error == std::errc() && end == narrow.data() + narrow.size() ? std::optional(value) : std::nullopt;
}

std::optional<double> integer(std::wstring_view text) {
  return std::ranges::all_of(text, kvIsDigit) ? decimal(text) : std::nullopt;
}

std::optional<double> inches(std::wstring_view text) {
  if (text.ends_with(L'"')) text.remove_suffix(1);
  const std::size_t slash = text.find(L'/');
  if (slash == std::wstring_view::npos) return decimal(text);

  std::wstring_view aboveSlash = text.substr(0, slash);
  std::optional<double> whole = 0;
  if (const std::size_t gap = aboveSlash.find_first_of(L" -"); gap != std::wstring_view::npos) {
    whole = integer(aboveSlash.substr(0, gap));
    aboveSlash.remove_prefix(gap + 1);
  }
  const auto numerator = integer(aboveSlash);
  const auto denominator = integer(text.substr(slash + 1));
  if (!whole || !numerator || !denominator || *denominator == 0) return std::nullopt;
  return *whole + *numerator / *denominator;
}

}  // namespace

std::optional<double> KvUnitsFormatter::unformatL(std::wstring_view text) {
  const std::size_t footMark = text.find(L'\'');
  if (footMark == std::wstring_view::npos) return inches(text);

  const auto feet = decimal(text.substr(0, footMark));
  std::wstring_view rest = text.substr(footMark + 1);
  std::optional<double> furtherInches = 0;
  if (!rest.empty()) {
    if (rest.front() == L'-' || rest.front() == L' ') rest.remove_prefix(1);
    furtherInches = inches(rest);
  }
  return feet && furtherInches ? std::optional(*feet * kInchesPerFoot + *furtherInches) : std::nullopt;
}
