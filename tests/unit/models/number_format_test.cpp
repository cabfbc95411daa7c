#include <gtest/gtest.h>

#include <limits>

#include "models/number_format.h"

namespace tavix {
namespace {

TEST(NumberFormat, ShortestDecimalAlwaysHasAFractionAndReadsBack) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {7.0, "7.0"},
        {7.25, "7.25"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {8.1, "8.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000.0"},
        {1e-7, "0.0000001"},
        {-3.5, "-3.5"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        const QString text = shortestDecimal(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.expected;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(text.toDouble(), c.value) << c.expected;
        }
    }
}

TEST(NumberFormat, OneDecimalRoundsTheExactValueWithHalvesUp) {
    struct Case {
        double value;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {7.26, "en", "7.3"},  {7.26, "fr", "7,3"}, {8.0, "en", "8.0"},    {8.0, "fr", "8,0"},
        {7.25, "en", "7.3"},  {7.75, "es", "7.8"}, {0.25, "en", "0.3"},   {2.45, "en", "2.5"},
        {7.35, "en", "7.3"},  // stored just below 7.35
        {0.05, "en", "0.1"},  // stored just above 0.05
        {9.95, "tr", "9.9"},  // stored just below 9.95
        {9.96, "en", "10.0"}, {0.0, "en", "0.0"},  {-7.25, "en", "-7.3"}, {6.0, "", "6.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatOneDecimal(c.value, QString::fromLatin1(c.language)), QString::fromUtf8(c.expected))
            << c.value << " " << c.language;
    }
}

}  // namespace
}  // namespace tavix
