#pragma once

#include <compare>
#include <string>
#include <string_view>

// The wide string of every name, expression and message. Nothing here depends on the process's locale.
class KvString {
 public:
  KvString() = default;
  KvString(const wchar_t* text) : m_text(text ? text : L"") {}
  KvString(std::wstring text) : m_text(std::move(text)) {}
  explicit KvString(std::wstring_view text) : m_text(text) {}

  // As swprintf: "%ls" takes a c_str(), and numbers print with '.'.
  static KvString format(const wchar_t* pattern, ...);
  // A byte that is not valid UTF-8 becomes U+FFFD, and so does a character that UTF-8 cannot hold (a surrogate, a
  // number beyond Unicode) on the way out: what either gives is always valid.
  static KvString fromUtf8(std::string_view bytes);
  std::string toUtf8() const;

  int length() const { return static_cast<int>(m_text.size()); }
  bool isEmpty() const { return m_text.empty(); }
  const wchar_t* c_str() const { return m_text.c_str(); }
  const std::wstring& str() const { return m_text; }
  std::wstring_view view() const { return m_text; }
  auto begin() const { return m_text.begin(); }
  auto end() const { return m_text.end(); }

  KvString lowerCase() const;
  KvString upperCase() const;
  int compareNoCase(const KvString& other) const;
  bool equalsNoCase(const KvString& other) const { return compareNoCase(other) == 0; }

  void clear() { m_text.clear(); }
  KvString& operator+=(const KvString& tail) {
    m_text += tail.m_text;
    return *this;
  }
  KvString& operator+=(wchar_t character) {
    m_text += character;
    return *this;
  }

  friend KvString operator+(KvString head, const KvString& tail) { return std::move(head += tail); }
  friend bool operator==(const KvString&, const KvString&) = default;
  friend std::strong_ordering operator<=>(const KvString&, const KvString&) = default;

 private:
  std::wstring m_text;
};

template <>
struct std::hash<KvString> {
  std::size_t operator()(const KvString& text) const { return std::hash<std::wstring>()(text.str()); }
};

// Letters and their cases are those of Unicode; digits are '0' to '9'.
bool kvIsAlpha(wchar_t character);
bool kvIsSpace(wchar_t character);
inline bool kvIsDigit(wchar_t character) { return character >= L'0' && character <= L'9'; }
inline bool kvIsAlnum(wchar_t character) { return kvIsDigit(character) || kvIsAlpha(character); }
wchar_t kvToLower(wchar_t character);
wchar_t kvToUpper(wchar_t character);

// As wcstod, with '.' for the decimal point.
double kvStrToD(const wchar_t* text, const wchar_t** end = nullptr);
