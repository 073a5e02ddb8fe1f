#include <gtest/gtest.h>

#include "pdflib/pdf_permissions.h"

namespace vellora {
namespace {

// The value the library hands out and the permissions the writer reads back from it must agree
// flag by flag, for every combination: a bit read as the wrong flag would let a reader do what
// the user forbade.
TEST(PdfPermissions, EveryCombinationSurvivesTheEncryptionValue) {
    for (unsigned combination = 0; combination < 256; ++combination) {
        SCOPED_TRACE(combination);
        const auto on = [combination](int flag) { return ((combination >> flag) & 1) != 0; };
        const PdfPermissions wanted{on(0), on(1), on(2), on(3), on(4), on(5), on(6), on(7)};
        const int value = wanted.encoded();
        // The reserved bits are set and the two lowest clear, as the format requires.
        EXPECT_EQ(static_cast<unsigned>(value) & 0xFFFFF0C3u, 0xFFFFF0C0u);
        const PdfPermissions read = PdfPermissions::decoded(value);
        EXPECT_EQ(read.print, wanted.print);
        EXPECT_EQ(read.copy, wanted.copy);
        EXPECT_EQ(read.change, wanted.change);
        EXPECT_EQ(read.notes, wanted.notes);
        EXPECT_EQ(read.fillForms, wanted.fillForms);
        EXPECT_EQ(read.accessibility, wanted.accessibility);
        EXPECT_EQ(read.assemble, wanted.assemble);
        EXPECT_EQ(read.printHighResolution, wanted.printHighResolution);
    }
    // Each flag has its own bit of the PDF permission value.
    const auto only = [](bool PdfPermissions::*flag) {
        PdfPermissions permissions;
        permissions.*flag = true;
        return permissions.encoded() & 0xF3F;
    };
    EXPECT_EQ(only(&PdfPermissions::print), 4);
    EXPECT_EQ(only(&PdfPermissions::change), 8);
    EXPECT_EQ(only(&PdfPermissions::copy), 16);
    EXPECT_EQ(only(&PdfPermissions::printHighResolution), 2048);
}

}  // namespace
}  // namespace vellora
