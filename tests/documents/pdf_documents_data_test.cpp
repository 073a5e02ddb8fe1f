/*
 * Checks the values a fresh CPDFDocmentsData starts with, and the rule that makes two records the
 * same document. Name and path must match exactly, case included, while fields such as the note do
 * not count. findDocument follows the same rule and returns -1 when no record matches.
 */
#include "documents/pdf_documents_data.h"

#include <gtest/gtest.h>

using namespace vellora;

TEST(PdfDocumentsData, FreshRecordAndSameDocumentRule) {
    const CPDFDocmentsData fresh;
    EXPECT_TRUE(fresh.FileName.isEmpty() && fresh.FilePath.isEmpty());
    EXPECT_TRUE(fresh.FilePassword.isEmpty() && fresh.FileNote.isEmpty());
    EXPECT_EQ(fresh.FilePageCount, -1);
    EXPECT_EQ(fresh.FileSize, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(fresh.FileIsLock, 0);
    EXPECT_EQ(fresh.IconIndex, -1);
    EXPECT_TRUE(fresh.PageWatermarks.isEmpty());

    CPDFDocmentsData a;
    a.FileName = "a.pdf";
    a.FilePath = "/docs/a.pdf";
    CPDFDocmentsData otherFolder = a;
    otherFolder.FilePath = "/other/a.pdf";
    CPDFDocmentsData otherCase = a;
    otherCase.FileName = "A.pdf";
    CPDFDocmentsData processed = a;
    processed.FileNote = "done";
    EXPECT_TRUE(a.isSameDocument(processed));
    EXPECT_FALSE(a.isSameDocument(otherFolder));
    EXPECT_FALSE(a.isSameDocument(otherCase));

    // The matching record sits at index 1, after one with the same name in another folder, so
    // findDocument must compare the path as well as the name.
    const CPDFDocmentsList list{otherFolder, a};
    EXPECT_EQ(findDocument(list, "a.pdf", "/docs/a.pdf"), 1);
    EXPECT_EQ(findDocument(list, "a.pdf", "/DOCS/a.pdf"), -1);
}
