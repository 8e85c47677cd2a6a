#pragma once

#include <string_view>

#include "base/string.h"

namespace LmExpression {

enum class Token {
  kNone = 0,
  kNumber = 1,
  kIdentifier = 2,
  kOpen = 8,
  kComma = 9,
  kClose = 10,
  kPlus = 33,
  kMinus = 34,
  kRemainder = 35,
  kTimes = 36,
  kDivide = 37,
  kPower = 38,
  kEnd = 39,
};

// Throws a KvError that carries the message.
[[noreturn]] void raiseError(const KvString& message);

bool isNameCharacter(wchar_t character);

// Cuts an expression into tokens. The text must outlive it.
class Tokenizer {
 public:
  // Where an operand is expected, a sign before a number is part of the number.
  enum Expecting { kOperand, kOperator };

  explicit Tokenizer(std::wstring_view input) : m_input(input) {}

  void advance(Expecting expecting);

  Token token() const { return m_token; }
  double number() const { return m_number; }
  std::size_t tokenStart() const { return m_start; }
  std::wstring_view tokenText() const { return m_input.substr(m_start, m_position - m_start); }
  KvString restOfInput() const { return KvString(m_input.substr(m_start)); }

 private:
  struct NumberTail;

  wchar_t peek(std::size_t ahead = 0) const {
    return m_position + ahead < m_input.size() ? m_input[m_position + ahead] : L'\0';
  }
  bool take(wchar_t character);
  template <class Test>
  bool takeWhile(Test test);

  Token scan(Expecting expecting);
  bool scanSignedNumber();
  double scanNumber();
  NumberTail scanNumberTail();
  void scanInchesAfterFeet(NumberTail& tail);
  void scanFractionAfterWhole(NumberTail& tail);
  void scanDenominator(NumberTail& tail);

  std::wstring_view m_input;
  std::size_t m_position = 0;
  std::size_t m_start = 0;
  Token m_token = Token::kNone;
  double m_number = 0;
};

}  // namespace LmExpression
