/*
 * Checks documentSizeText against a table of byte counts; each failure prints the byte count that
 * produced it, so a wrong unit or a rounding slip points straight at its input.
 */
#include "documents/document_size_text.h"

#include <gtest/gtest.h>

using namespace vellora;

TEST(DocumentSizeText, BytesBelowOneKilobyteThenTwoDecimalsInTheLargestUnitBelow1024) {
    // For 5000000000 bytes: 5000000000 / 1073741824 = 4.6566, which must show as 4.66 GB, so
    // rounding goes to two decimals and does not truncate.
    const struct {
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},  // 1023.999 KB rounds up in the text, but
                                  // stays in KB
        {1048576, "1.00 MB"},
        {1073741824, "1.00 GB"},
        {5000000000ULL, "4.66 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(documentSizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    }
}
