/*
 * Writes values through RecordWriter and reads them back through RecordReader, with the typed
 * tests run once on the DWG filer and once on the DXF filer. Writer and reader share one filer, so
 * values come back in the order in which they went in. The last test uses no filer and checks how
 * variants convert and compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "database/dictionary.h"
#include "database/eval_variant.h"
#include "filing/record_reader.h"
#include "filing/record_writer.h"
#include "support/drawing.h"
#include "support/printers.h"

namespace {

template <class Filer>
class Record : public testing::Test {
 protected:
  Drawing m_drawing;
  Filer m_filer{KvDb::kFileFiler, &m_drawing.database()};
  RecordWriter<Filer> m_out{m_filer};
  RecordReader<Filer> m_in{m_filer, Kvsys::eWrongDxfGroup};
};
using Filers = testing::Types<KvDbDwgFiler, KvDbDxfFiler>;
TYPED_TEST_SUITE(Record, Filers);

TYPED_TEST(Record, TheFirstFailureStaysAndLaterFieldsAreLeftAlone) {
  this->m_out.int32(90, 1);
  this->m_out.int32(90, 2);
  int first = 0, narrow = 7, second = 7;
  this->m_in.int32(90, first);
  // Group 90 comes next, not 70, so this read fails. From here on the variables keep their 7 and
  // the status stays, although the second 90 would match.
  this->m_in.int16(70, narrow);
  this->m_in.int32(90, second);
  this->m_in.version(3);
  EXPECT_EQ(std::tie(first, narrow, second), std::tuple(1, 7, 7));
  EXPECT_EQ(this->m_in.status(), Kvsys::eWrongDxfGroup);
}

TYPED_TEST(Record, CountsAreNotTrusted) {
  for (const int count : {-1, INT32_MAX}) {
    TypeParam filer(KvDb::kFileFiler);
    RecordWriter out(filer);
    out.int32(90, count);
    out.real(40, 2.5);
    KvArray<double> numbers = {9};
    RecordReader in(filer);
    // A count of -1 empties the list of its 9; INT32_MAX yields one entry, as one real follows the
    // count.
    in.list(90, numbers, [&](double& number) { in.real(40, number); });
    EXPECT_EQ(in.status(), Kvsys::eUnsupportedVersion);
    EXPECT_EQ(numbers.length(), count < 0 ? 0 : 1);
  }
}

TYPED_TEST(Record, EveryVariantSurvives) {
  const KvDbEvalVariant values[] = {{},
                                    0.1,
                                    7,
                                    std::int16_t{-7},
                                    std::int8_t{-3},
                                    L"Höhe",
                                    {L"0.1x", 40},
                                    KvGePoint3d(1, 2, 3),
                                    this->m_drawing.template addObject<KvDbDictionary>()};
  for (const auto& value : values) this->m_out.embedded(value);
  for (const auto& value : values) {
    // 99 equals none of the values, so a read that left its target alone would show.
    KvDbEvalVariant loaded = 99;
    this->m_in.embedded(loaded);
    EXPECT_EQ(loaded, value);
  }
  EXPECT_TRUE(this->m_in.ok() && this->m_filer.atEnd());
}

TEST(EvalVariant, NumbersConvertOnReadingButCompareByType) {
  EXPECT_EQ(KvDbEvalVariant(std::int16_t{7}).toDouble(), 7.0);
  EXPECT_EQ(KvDbEvalVariant(-7.9).toInt32(), -7);
  // 40000 is above the int16 limit of 32767, 1e10 is beyond an int32, and text is not parsed as a
  // number.
  EXPECT_FALSE(KvDbEvalVariant(40000).toInt16() || KvDbEvalVariant(1e10).toInt32() || KvDbEvalVariant(NAN).toInt32() ||
               KvDbEvalVariant(L"7").toDouble());
  EXPECT_NE(KvDbEvalVariant(1), KvDbEvalVariant(1.0));
}

}  // namespace
