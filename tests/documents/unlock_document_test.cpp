/*
 * Tests UnlockDocument on password-protected corpus files. Each case adds the file with
 * AddPdfToList, which records it as locked, then tries a password. A right password, whether the
 * user or the owner one, must set the password, the lock flag and the page count and change
 * nothing else. A wrong one, such as one differing in case, one with a trailing space, or the
 * empty password, must leave the record exactly as it was. A file that does not open, and indices
 * outside the list, must fail the same way.
 */
#include <gtest/gtest.h>

#include "documents/add_pdf_to_list.h"
#include "documents/unlock_document.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

struct UnlockCase {
    const char* file;
    const char* password;
    bool opens;
    int pageCount;
};

TEST(UnlockDocument, RightPasswordUnlocksAndAWrongOneLeavesTheRecordAsItWas) {
    const UnlockCase cases[] = {
        {"pysample-libreoffice-writer-password.pdf", "openpassword", true, 1},
        {"pysample-libreoffice-writer-password.pdf", "permissionpassword", true, 1},
        {"pysample-libreoffice-writer-password.pdf", "OpenPassword", false, -1},
        {"pysample-libreoffice-writer-password.pdf", "", false, -1},
        {"qpdf-enc-rc4-128-user-view-owner-master.pdf", "view", true, 30},
        {"qpdf-enc-aes256-user-view-owner-master.pdf", "master", true, 30},
        {"qpdf-enc-aes256-user-view-owner-master.pdf", "view ", false, -1},
    };
    // Each case starts from a new list, so one case's unlocked record cannot carry over to the
    // next.
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / '" + c.password + "'");
        CPDFDocmentsList list;
        ASSERT_TRUE(AddPdfToList(list, test::corpusFile(QString::fromUtf8(c.file))));
        const CPDFDocmentsData locked = list[0];
        ASSERT_EQ(locked.FilePassword, QStringLiteral("Locked"));

        const QString password = QString::fromUtf8(c.password);
        EXPECT_EQ(UnlockDocument(list, 0, password), c.opens);
        if (c.opens) {
            EXPECT_EQ(list[0].FilePassword, password);
            EXPECT_EQ(list[0].FileIsLock, 1);
            EXPECT_EQ(list[0].FilePageCount, c.pageCount);
            // Nothing else of the record changes.
            CPDFDocmentsData expected = locked;
            expected.FilePassword = password;
            expected.FileIsLock = 1;
            expected.FilePageCount = c.pageCount;
            // Comparing the whole record catches any field the unlock might change besides the
            // three expected ones.
            EXPECT_EQ(list[0], expected);
        } else {
            EXPECT_EQ(list[0], locked);
        }
    }
}

TEST(UnlockDocument, NoSuchDocumentOrUnreadableFileFails) {
    CPDFDocmentsList list;
    // This corpus file does not load at all, so even a password that would fit another file must
    // fail and leave the record unchanged.
    ASSERT_TRUE(AddPdfToList(list, test::corpusFile(QStringLiteral("qpdf-issue-99.pdf"))));
    const CPDFDocmentsData before = list[0];
    EXPECT_FALSE(UnlockDocument(list, 0, QStringLiteral("view")));
    EXPECT_EQ(list[0], before);
    // The list holds one record, so both 1 and -1 are out of range and must be rejected.
    EXPECT_FALSE(UnlockDocument(list, 1, QStringLiteral("view")));
    EXPECT_FALSE(UnlockDocument(list, -1, QStringLiteral("view")));
}

}  // namespace
}  // namespace vellora
