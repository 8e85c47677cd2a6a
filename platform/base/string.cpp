#include "base/string.h"

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cwchar>
#include <cwctype>

#include "base/error.h"

namespace {

constexpr wchar_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
// Halves of the pairs of UTF-16: no character of their own, so UTF-8 has none of them.
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr std::size_t kLongestFormattedText = 1 << 26;

// Unicode character classes with the C locale's numbers.
locale_t neutralLocale() {
  static const locale_t locale = [] {
    const locale_t unicode = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    return unicode ? unicode : newlocale(LC_ALL_MASK, "C", nullptr);
  }();
  return locale;
}

bool isAscii(wchar_t character) { return character >= 0 && character < 0x80; }

bool isCharacter(char32_t code) { return code <= kLastCodePoint && (code < kFirstSurrogate || code > kLastSurrogate); }

// Takes one character off the front of `bytes`, which is not empty. What is no character in UTF-8 (a byte that starts
// none, a form longer than needed, a surrogate, a number beyond Unicode) becomes U+FFFD, for the first byte alone.
wchar_t takeUtf8Character(std::string_view& bytes) {
  static constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(bytes.front());
  bytes.remove_prefix(1);
  if (lead < 0x80) return lead;

  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC0 || lead > 0xF4 || bytes.size() < length - 1) return kReplacementCharacter;
  char32_t code = lead & (0x7F >> length);
  for (const char byte : bytes.substr(0, length - 1)) {
    if ((byte & 0xC0) != 0x80) return kReplacementCharacter;
    code = code << 6 | (byte & 0x3F);
  }
  if (code < kSmallestOfLength[length] || !isCharacter(code)) return kReplacementCharacter;
  bytes.remove_prefix(length - 1);
  return static_cast<wchar_t>(code);
}

void appendUtf8Character(std::string& bytes, char32_t code) {
  static constexpr unsigned char kLeadOfTail[] = {0, 0xC0, 0xE0, 0xF0};
  if (!isCharacter(code)) code = kReplacementCharacter;
  const int tail = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  bytes += static_cast<char>(kLeadOfTail[tail] | code >> 6 * tail);
  for (int i = tail - 1; i >= 0; --i) bytes += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
}

KvString mapped(std::wstring text, wchar_t (*map)(wchar_t)) {
  std::ranges::transform(text, text.begin(), map);
  return text;
}

}  // namespace

KvString KvString::format(const wchar_t* pattern, ...) {
  // vswprintf does not tell how much room it needs.
  for (std::wstring text(64, L'\0'); text.size() <= kLongestFormattedText; text.resize(text.size() * 4)) {
    const locale_t callersLocale = uselocale(neutralLocale());
    va_list arguments;
    va_start(arguments, pattern);
    const int length = std::vswprintf(text.data(), text.size(), pattern, arguments);
    va_end(arguments);
    uselocale(callersLocale);
    if (length >= 0) return text.substr(0, length);
  }
  kvThrow(Kvsys::eInvalidInput);
}

KvString KvString::fromUtf8(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  while (!bytes.empty()) text += takeUtf8Character(bytes);
  return text;
}

std::string KvString::toUtf8() const {
  std::string bytes;
  bytes.reserve(m_text.size());
  for (const wchar_t character : m_text) appendUtf8Character(bytes, static_cast<char32_t>(character));
  return bytes;
}

KvString KvString::lowerCase() const { return mapped(m_text, kvToLower); }
KvString KvString::upperCase() const { return mapped(m_text, kvToUpper); }

int KvString::compareNoCase(const KvString& other) const {
  const auto order = std::lexicographical_compare_three_way(
      begin(), end(), other.begin(), other.end(), [](wchar_t a, wchar_t b) { return kvToLower(a) <=> kvToLower(b); });
  return std::is_lt(order) ? -1 : std::is_gt(order) ? 1 : 0;
}

bool kvIsAlpha(wchar_t character) {
  if (isAscii(character)) return (character | 0x20) >= L'a' && (character | 0x20) <= L'z';
  return iswalpha_l(character, neutralLocale());
}

bool kvIsSpace(wchar_t character) { return iswspace_l(character, neutralLocale()); }

wchar_t kvToLower(wchar_t character) {
  if (isAscii(character)) return character >= L'A' && character <= L'Z' ? character | 0x20 : character;
  return static_cast<wchar_t>(towlower_l(character, neutralLocale()));
}

wchar_t kvToUpper(wchar_t character) { return static_cast<wchar_t>(towupper_l(character, neutralLocale())); }

double kvStrToD(const wchar_t* text, const wchar_t** end) {
  return wcstod_l(text, const_cast<wchar_t**>(end), neutralLocale());
}
