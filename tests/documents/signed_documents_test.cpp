#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "documents/add_pdf_to_list.h"
#include "documents/document_list.h"
#include "documents/unlock_document.h"
#include "support/test_paths.h"
#include "support/test_signer.h"

namespace vellora {
namespace {

// A signed document, the same one locked with a password, and the unsigned original.
class SignedDocuments : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(test::signPdfForTest(plain, signedPdf, &error)) << error.toStdString();
        ASSERT_EQ(QProcess::execute(
                      "qpdf", {"--encrypt", "secret", "owner", "256", "--", signedPdf, lockedPdf}),
                  0);
    }
    QTemporaryDir dir;
    const QString plain = test::corpusFile("pysample-pdflatex-4-pages.pdf");
    const QString signedPdf = dir.filePath("signed.pdf");
    const QString lockedPdf = dir.filePath("signed-locked.pdf");
};

TEST_F(SignedDocuments, AreNotedOnceTheirSignatureCanBeSeen) {
    CPDFDocmentsList list;
    ASSERT_TRUE(AddPdfToList(list, signedPdf));
    ASSERT_TRUE(AddPdfToList(list, plain));
    ASSERT_TRUE(AddPdfToList(list, lockedPdf));
    EXPECT_EQ(list[0].FileNote, "Signed");
    EXPECT_EQ(list[0].FilePageCount, 4);
    EXPECT_EQ(list[1].FileNote, QString());
    // Locked, the signature cannot be seen yet: unlocking shows it.
    EXPECT_EQ(list[2].FileNote, QString());
    EXPECT_EQ(list[2].FilePassword, "Locked");

    DocumentList documents;
    documents.append(list);
    CPDFDocmentsList copy{list[2]};
    ASSERT_TRUE(UnlockDocument(copy, 0, "secret"));
    documents.takeUnlocked(2, copy[0]);
    EXPECT_EQ(documents[2].FileNote, "Signed");
    EXPECT_EQ(documents[2].FilePassword, "secret");

    // A run's result, once written, is not covered by the note.
    copy[0] = list[2];
    copy[0].FileNote = "Failed to add watermark! Error code: 102";
    ASSERT_TRUE(UnlockDocument(copy, 0, "secret"));
    EXPECT_EQ(copy[0].FileNote, "Failed to add watermark! Error code: 102");
}

}  // namespace
}  // namespace vellora
