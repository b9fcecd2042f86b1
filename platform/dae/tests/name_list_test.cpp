/*
 * Checks how DAENameForLength picks from a newline-separated list: the first entry that fits wins,
 * else the last is cut to length. Each case also checks that the buffer beyond the permitted
 * length is left alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DAENameList.h"

namespace {
struct NameCase {
    const char* list;
    // Counts characters without the closing zero, so 12 admits the 12 characters of "ZRV Tarvine2"
    // and 11 does not. Zero and negative lengths give an empty string.
    int32_t maxLength;
    const char* expected;
};

const NameCase kNameCases[] = {
    {"ZRV Tarvine2\nZRVtv\nZTV", 12, "ZRV Tarvine2"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 40, "ZRV Tarvine2"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 11, "ZRVtv"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 5, "ZRVtv"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 4, "ZTV"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 3, "ZTV"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 2, "ZT"},
    {"ZRV Tarvine2\nZRVtv\nZTV", 0, ""},
    {"ZRV Tarvine2\nZRVtv\nZTV", -3, ""},
    {"ZRVtonecraft\nZRV", 12, "ZRVtonecraft"},
    {"ZRVtonecraft\nZRV", 11, "ZRV"},
    {"ZRVtonecraft\nZRV", 1, "Z"},
    // A final newline ends the last entry: no empty entry is offered.
    {"16: Output\nOutpu\nOut\n", 31, "16: Output"},
    {"16: Output\nOutpu\nOut\n", 9, "Outpu"},
    {"16: Output\nOutpu\nOut\n", 3, "Out"},
    {"16: Output\nOutpu\nOut\n", 2, "Ou"},
    {"Single", 3, "Sin"},
    {"", 5, ""},
};

class DaeNameForLength : public ::testing::TestWithParam<NameCase> {};

TEST_P(DaeNameForLength, AnswersFirstFittingEntryElseLastCut)
{
    const NameCase& c = GetParam();
    char out[64];
    // A known filler makes a write past the end visible.
    std::memset(out, 'X', sizeof out);
    DAENameForLength(c.list, c.maxLength, out);
    EXPECT_STREQ(c.expected, out);
    // Nothing is written past the zero that maxLength allows.
    const size_t room = c.maxLength > 0 ? size_t(c.maxLength) + 1 : 1;
    // With maxLength 5 the zero may sit at index 5 at the latest, so index 6 must still hold the
    // filler. The guard keeps the probe inside the buffer.
    if (room < sizeof out) {
        EXPECT_EQ('X', out[room]);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DaeNameForLength, ::testing::ValuesIn(kNameCases));
}  // namespace
