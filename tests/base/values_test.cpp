/*
 * Pins down the basic value types at their edges: arrays that grow from their own elements,
 * buffers shared between copies, text beyond ASCII, malformed UTF-8 and typed lengths. Errors
 * arrive as status codes, which statusThrownBy turns into values to compare. The tests share no
 * data, but the locale test changes the locale and environment of the whole process and so has to
 * put both back.
 */
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/array_ex.h"
#include "base/string.h"
#include "base/units_formatter.h"
#include "support/printers.h"

namespace {

using testing::ElementsAre;

TEST(Array, EditsKeepOrderAndCheckIndices) {
  KvArray<KvString> names = {L"a long first name", L"b"};
  names.insertAt(1, L"c");
  names.removeAt(2);
  // Two names double to 4, 8 and 16, and the one appended below makes 17. Each source lies in the
  // array's own buffer, so growing must not lose it before it is copied.
  for (int i = 0; i < 3; ++i) names.appendAll(names);
  names.append(names.first());
  EXPECT_EQ(names.length(), 17);
  EXPECT_EQ(names.last(), L"a long first name");
  names.resize(2);
  names.resize(3);
  EXPECT_THAT(names, ElementsAre(L"a long first name", L"c", L""));

  for (const int index : {-1, 3}) EXPECT_EQ(statusThrownBy([&] { names[index]; }), Kvsys::eInvalidIndex);
  EXPECT_EQ(statusThrownBy([&] { names.insertAt(4, L""); }), Kvsys::eInvalidIndex);
  EXPECT_EQ(statusThrownBy([] { KvArray<int>().removeLast(); }), Kvsys::eInvalidIndex);
}

TEST(Array, ABufferBeyondAllMemoryIsAnError) {
  struct Huge {
    // 2^33 bytes times INT_MAX is 2^64 - 2^33, which still fits a 64-bit size: the request does
    // not wrap round to a small one, it simply cannot be met.
    char bytes[1ull << 33];
  };
  KvArray<Huge> items;
  EXPECT_EQ(statusThrownBy([&] { items.reserve(INT_MAX); }), Kvsys::eOutOfMemory);
  EXPECT_EQ(items.physicalLength(), 0);
}

TEST(ArrayEx, CopiesShareUntilOneIsChanged) {
  const KvArrayEx<int> original = {1, 2};
  KvArrayEx<int> copy = original;
  EXPECT_EQ(copy.begin(), original.begin());
  // Asking for write access is what separates the two buffers; until then both arrays return the
  // same address.
  copy.edit()[0] = 5;
  EXPECT_THAT(original.items(), ElementsAre(1, 2));
  EXPECT_THAT(copy.items(), ElementsAre(5, 2));
  EXPECT_EQ(statusThrownBy([&] { copy[2]; }), Kvsys::eInvalidIndex);
}

TEST(String, WorksBeyondAscii) {
  EXPECT_EQ(KvString(L"HÖHE_Ω1").lowerCase(), L"höhe_ω1");
  EXPECT_TRUE(KvString(L"Ä").equalsNoCase(L"ä"));
  // By code point 'B' (66) comes before 'a' (97), so only a comparison that ignores case gives
  // this order.
  EXPECT_LT(KvString(L"a").compareNoCase(L"B"), 0);
  EXPECT_TRUE(kvIsAlpha(L'長'));
  EXPECT_FALSE(kvIsAlpha(L'€') || kvIsAlpha(L'[') || kvIsAlpha(L'@'));

  const KvString text = L"aé€\U0001F600";
  EXPECT_EQ(text.toUtf8(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(KvString::fromUtf8(text.toUtf8()), text);
  // Each byte that belongs to no whole character gives its own U+FFFD, also the two of a character
  // cut off by the end.
  EXPECT_EQ(KvString::fromUtf8("\xC0\x80z\xE2\x82"), L"\uFFFD\uFFFDz\uFFFD\uFFFD");

  const KvString longText = std::wstring(1000, L'é');
  EXPECT_EQ(KvString::format(L"%ls=%g", longText.c_str(), 2.5), longText + L"=2.5");
}

TEST(String, WhatUtf8CannotHoldIsTheReplacementCharacter) {
  const std::wstring_view kReplaced = L"\uFFFD\uFFFD\uFFFD\uFFFD";
  const std::pair<std::string_view, std::wstring_view> cases[] = {
      {"\xED\xA0\x80", kReplaced.substr(1)},            // the first surrogate
      {"\xED\xBF\xBF", kReplaced.substr(1)},            // the last
      {"\xED\x9F\xBF|\xEE\x80\x80", L"\uD7FF|\uE000"},  // the characters on either side
      {"\xE0\x80\xAF", kReplaced.substr(1)},            // '/' over-long
      {"\xF0\x80\x80\xAF", kReplaced},
      {"\xF4\x90\x80\x80", kReplaced},  // beyond Unicode
      {"\x80\xBF\xF8\xFF", kReplaced},  // bytes that start no character
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(KvString::fromUtf8(bytes), KvString(text)) << bytes;

  for (const wchar_t character : {wchar_t{0xD800}, wchar_t{0xDFFF}, wchar_t{0x110000}}) {
    EXPECT_EQ(KvString(std::wstring{L'a', character}).toUtf8(), "a\xEF\xBF\xBD") << int{character};
  }
}

TEST(String, NumbersKeepTheirPointInACommaLocale) {
  const char* const searchPath = std::getenv("LOCPATH");
  // Copied, since a later setenv may invalidate what getenv returned; setlocale's result below is
  // copied for the same reason.
  const std::string previousSearchPath = searchPath ? searchPath : "";
  const std::string previousLocale = std::setlocale(LC_NUMERIC, nullptr);
  setenv("LOCPATH", COMMA_LOCALE_FOLDER, /*overwrite=*/1);
  const bool isSet = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  // Put back before the assertion, which leaves the test at once when it fails.
  searchPath ? setenv("LOCPATH", previousSearchPath.c_str(), 1) : unsetenv("LOCPATH");
  ASSERT_TRUE(isSet);

  // Shows that the comma locale is really in force, without which the results below would prove
  // nothing.
  wchar_t local[8];
  std::swprintf(local, std::size(local), L"%g", 2.5);
  const KvString formatted = KvString::format(L"%g|%.2f", 2.5, 1e3);
  const wchar_t* const text = L"2.5,7";
  const wchar_t* end = nullptr;
  // A reader that followed the locale would stop at the point with 2; this one stops at the comma,
  // three characters on.
  const double read = kvStrToD(text, &end);
  std::setlocale(LC_NUMERIC, previousLocale.c_str());

  EXPECT_EQ(std::wstring_view(local), L"2,5");
  EXPECT_EQ(formatted, L"2.5|1000.00");
  EXPECT_EQ(read, 2.5);
  EXPECT_EQ(end, text + 3);
}

TEST(UnitsFormatter, ReadsTheWholeTextOrNothing) {
  // A foot counts 12 inches: 1'-6 1/2" is 12 + 6 + 0.5 = 18.5, and 1'1/2 is 12.5.
  const std::pair<const wchar_t*, double> lengths[] = {
      {L"2.5", 2.5},     {L".5\"", 0.5}, {L"2.", 2},     {L"25e-1", 2.5}, {L"3/4", 0.75},        {L"2-1/2", 2.5},
      {L"2 1/2\"", 2.5}, {L"1.5'", 18},  {L"1'6\"", 18}, {L"1' 6", 18},   {L"1'-6 1/2\"", 18.5}, {L"1'1/2", 12.5},
  };
  for (const auto& [text, inches] : lengths)
    EXPECT_EQ(KvUnitsFormatter::unformatL(text), inches) << KvString(text).toUtf8();
  // A readable beginning is not enough: 1.2.3 does not give 1.2, and 2 3 does not give 2.
  for (const wchar_t* text : {L"", L"5-1", L"2-", L"2/", L"2 3", L"2e", L"1/0", L"1'-", L"1.2.3", L"1.5/2", L"1.5-1/2",
                              L"inf", L"'", L"1'2'"}) {
    EXPECT_FALSE(KvUnitsFormatter::unformatL(text)) << KvString(text).toUtf8();
  }
}

}  // namespace
