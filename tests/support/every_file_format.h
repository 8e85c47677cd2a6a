#pragma once

#include <gtest/gtest.h>

#include "support/file_format.h"

// Runs a test once for each of kEveryFileFormat. Including this header is all that it takes:
//
//   TEST_P(EveryFileFormat, LinesSurvive) { const Drawing loaded = drawing.savedAndLoaded(GetParam()); }
class EveryFileFormat : public testing::TestWithParam<FileFormat> {};

// What INSTANTIATE_TEST_SUITE_P does, but once in a program however many of its files include this.
inline const int kEveryFileFormatInstantiation =
    testing::UnitTest::GetInstance()
        ->parameterized_test_registry()
        .GetTestSuitePatternHolder<EveryFileFormat>("EveryFileFormat", {__FILE__, __LINE__})
        ->AddTestSuiteInstantiation(
            "", [] { return testing::ValuesIn(kEveryFileFormat); },
            [](const testing::TestParamInfo<FileFormat>& info) {
              return (info.param.isDxf() ? "Dxf" : "Dwg") + std::to_string(info.param.version);
            },
            __FILE__, __LINE__);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryFileFormat);
