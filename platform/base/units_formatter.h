#pragma once

#include <optional>
#include <string_view>

class KvUnitsFormatter {
 public:
  // The length in inches that the whole of `text` spells, or nothing. Inches are a decimal (2.5, 1e3), a fraction of
  // integers (1/2) or an integer and a fraction (2-1/2, 2 1/2), with an optional inch mark. Feet are a decimal and a
  // foot mark, with optional inches behind them (1', 1'6", 1'-6 1/2"). There is no sign.
  static std::optional<double> unformatL(std::wstring_view text);
};
