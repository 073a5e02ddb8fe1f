/*
 * Checks examineSourcePdf on plain, password-protected, damaged and missing files. Each case pairs
 * a path and password with the expected error, page count and first-page size in points. For every
 * case, errorText must be empty exactly when there is no error. After all cases, the shared
 * PdfLibrary must hold no open documents, so every examination, failed ones included, must release
 * what it opened.
 */
#include <gtest/gtest.h>

#include "pdflib/pdf_library.h"
#include "preview/source_pdf_facts.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

TEST(SourcePdfFacts, PageCountPasswordAndFirstPageSizeAsShown) {
    // One encrypted file serves three cases: no password, a wrong one, and the user password that
    // opens it.
    const QString locked =
        corpusFile(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"));
    struct Case {
        QString path;
        QString password;
        PdfError error;
        int pageCount;
        QSizeF size;
    } const cases[] = {
        {corpusFile(QStringLiteral("pysample-habibi-rotated.pdf")),
         {},
         PdfError::None,
         4,
         {841.89, 595.276}},
        {corpusFile(QStringLiteral("books/freeculture.pdf")),
         {},
         PdfError::None,
         352,
         {489.6, 734.4}},
        {locked, {}, PdfError::PasswordNeeded, 0, {}},
        {locked, QStringLiteral("wrong"), PdfError::PasswordNeeded, 0, {}},
        {locked, QStringLiteral("view"), PdfError::None, 30, {612, 792}},
        {corpusFile(QStringLiteral("qpdf-issue-99.pdf")), {}, PdfError::Failed, 0, {}},
        {corpusFile(QStringLiteral("no-such-file.pdf")), {}, PdfError::Failed, 0, {}},
    };
    PdfLibrary library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const SourcePdfFacts facts = examineSourcePdf(library, c.path, c.password);
        EXPECT_EQ(facts.error, c.error);
        EXPECT_EQ(facts.errorText.isEmpty(), c.error == PdfError::None);
        EXPECT_EQ(facts.pageCount, c.pageCount);
        // The tolerance allows for fractional sizes such as 841.89. Failing cases expect an empty
        // 0 x 0 size.
        EXPECT_NEAR(facts.firstPageSize.width(), c.size.width(), 0.01);
        EXPECT_NEAR(facts.firstPageSize.height(), c.size.height(), 0.01);
    }
    // The count is checked once after the loop, so a document left open by any single case shows
    // up here.
    EXPECT_EQ(library.DocumentCount(), 0);
}

}  // namespace
}  // namespace vellora
