/*
 * Cuts the text of an expression into tokens and reads a length such as 5'-6 1/2" as one number.
 * Each call of advance skips blanks, marks where the token starts and lets scan classify what
 * follows; the caller says whether an operand or an operator is due, which decides whether a sign
 * belongs to a number. A number is first taken as far as it could be a length, while NumberTail
 * notes where it may end sooner. If the whole does not convert, the scanner steps back to that
 * place and tries the shorter text.
 */
#include "variables/expression/tokenizer.h"

#include <optional>

#include "base/error.h"
#include "base/units_formatter.h"

namespace LmExpression {

namespace {

constexpr double kInchesPerFoot = 12;

bool isBlank(wchar_t character) { return character == L' ' || (character >= L'\t' && character <= L'\r'); }
bool isDigitOrPoint(wchar_t character) { return kvIsDigit(character) || character == L'.'; }
bool isExponentLetter(wchar_t character) { return character == L'e' || character == L'E'; }
// Leans on the numeric order of Token: a new value that is no operator must stay below kPlus.
bool isOperatorOrEnd(Token token) { return token >= Token::kPlus; }

std::wstring_view withoutTrailingBlanks(std::wstring_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

void raiseError(const KvString& message) { throw KvError(Kvsys::eInvalidInput, message.toUtf8()); }

bool isNameCharacter(wchar_t character) { return character == L'_' || kvIsAlnum(character); }

// What may follow a decimal to make it a length: marks, inches and fractions. A '-' or '/' in there may as well be an
// operator, which shows only when the whole does not read as a length.
struct Tokenizer::NumberTail {
  std::optional<std::size_t> fallBack;
  bool isBareFraction = false;
  bool hasRealDenominator = false;

  // The first position wins. In 5'-6/2.5 that is the '-' and not the '/', so the number shrinks to
  // 5' and the rest is read as further tokens.
  void mayEndAt(std::size_t position) {
    if (!fallBack) fallBack = position;
  }
};

bool Tokenizer::take(wchar_t character) {
  if (peek() != character) return false;
  ++m_position;
  return true;
}

template <class Test>
bool Tokenizer::takeWhile(Test test) {
  // At the end of the text peek gives a null character, which the test must refuse or the loop
  // would not stop.
  const std::size_t from = m_position;
  while (test(peek())) ++m_position;
  return m_position > from;
}

void Tokenizer::advance(Expecting expecting) {
  takeWhile(isBlank);
  m_start = m_position;
  // While scan runs, m_token still holds the previous token, by which it judges a sign and a
  // second read at the end.
  m_token = scan(expecting);
}

Token Tokenizer::scan(Expecting expecting) {
  if (m_position == m_input.size()) {
    if (m_token == Token::kEnd) raiseError(L"Unexpected end of expression");
    return Token::kEnd;
  }
  if (expecting == kOperand && scanSignedNumber()) return Token::kNumber;
  // Digits are name characters too, so a number has to be tried before a name.
  if (kvIsDigit(peek()) || (peek() == L'.' && kvIsDigit(peek(1)))) {
    m_number = scanNumber();
    return Token::kNumber;
  }
  if (takeWhile(isNameCharacter)) return Token::kIdentifier;

  const wchar_t character = m_input[m_position++];
  switch (character) {
    case L'(': return Token::kOpen;
    case L',': return Token::kComma;
    case L')': return Token::kClose;
    case L'%': return Token::kRemainder;
    case L'*': return Token::kTimes;
    case L'/': return Token::kDivide;
    case L'^': return Token::kPower;
    case L'+':
    case L'-':
      // A sign that gets here may start the text or follow an operand, '(' or ',', but not another
      // operator: -x gives kMinus, while 2*-x is refused.
      if (!isOperatorOrEnd(m_token)) return character == L'+' ? Token::kPlus : Token::kMinus;
      break;
    default: break;
  }
  raiseError(L"Unexpected character: " + KvString(tokenText()));
}

bool Tokenizer::scanSignedNumber() {
  const bool isNegative = take(L'-');
  if (!isNegative && !take(L'+')) return false;
  takeWhile(isBlank);
  if (!isDigitOrPoint(peek())) {
    // Puts the sign and the blanks after it back, so that scan can read the sign as an operator.
    m_position = m_start;
    return false;
  }
  m_number = isNegative ? -scanNumber() : scanNumber();
  return true;
}

double Tokenizer::scanNumber() {
  const std::size_t start = m_position;
  const auto candidate = [&] { return withoutTrailingBlanks(m_input.substr(start, m_position - start)); };

  takeWhile(isDigitOrPoint);
  if (isExponentLetter(peek())) {
    m_position += peek(1) == L'+' || peek(1) == L'-' ? 2 : 1;
    takeWhile(kvIsDigit);
  }
  const NumberTail tail = scanNumberTail();
  // A denominator with a point or an exponent makes no fraction: 8/2.5 falls back to 8 and leaves
  // the '/' to be the next token.
  auto value = tail.hasRealDenominator ? std::nullopt : KvUnitsFormatter::unformatL(candidate());
  // The foot mark after a bare fraction is not in the candidate, so it is taken here and scales
  // the value: 1/2' gives 0.5 * 12 = 6.
  if (value) return tail.isBareFraction && take(L'\'') ? *value * kInchesPerFoot : *value;

  if (tail.fallBack) {
    m_position = *tail.fallBack;
    value = KvUnitsFormatter::unformatL(candidate());
  }
  if (!value) raiseError(L"Bad number: " + KvString(candidate()));
  return *value;
}

Tokenizer::NumberTail Tokenizer::scanNumberTail() {
  NumberTail tail;
  if (take(L'\'')) {
    scanInchesAfterFeet(tail);
  } else if (peek() == L'/') {
    tail.mayEndAt(m_position);
    scanDenominator(tail);
    tail.isBareFraction = peek() != L'"';
  } else {
    scanFractionAfterWhole(tail);
  }
  take(L'"');
  return tail;
}

void Tokenizer::scanInchesAfterFeet(NumberTail& tail) {
  if (peek() == L'-') tail.mayEndAt(m_position);
  if (!take(L'-')) take(L' ');
  takeWhile(isDigitOrPoint);
  if (peek() == L'/') {
    tail.mayEndAt(m_position);
    scanDenominator(tail);
  } else {
    scanFractionAfterWhole(tail);
  }
}

void Tokenizer::scanFractionAfterWhole(NumberTail& tail) {
  if (peek() == L'-') tail.mayEndAt(m_position);
  // A blank, unlike '-', cannot be an operator and so sets no fallback. If nothing of the number
  // follows it, the candidate is trimmed of it.
  if (!take(L'-') && !take(L' ')) return;
  // Without a numerator the '/' divides, as in "6 / 2".
  if (takeWhile(kvIsDigit) && peek() == L'/') scanDenominator(tail);
}

void Tokenizer::scanDenominator(NumberTail& tail) {
  take(L'/');
  tail.hasRealDenominator = takeWhile(kvIsDigit) && (peek() == L'.' || isExponentLetter(peek()));
}

}  // namespace LmExpression
