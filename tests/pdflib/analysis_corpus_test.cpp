/*
 * Checks analysePdfFile. It opens a PDF path with an optional password and returns a
 * PdfFileAnalysis holding a PdfError code, the page count and an error text. The page count is -1
 * whenever an error is reported, and the text is empty only on success. Corpus files cover plain,
 * encrypted and damaged documents. Further tests use qpdf to write files into a temporary folder,
 * changing the declared page count or the encryption of a password.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "pdflib/file_analysis.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

// Each corpus case expects a page count of -1 whenever its error is not None.
struct CorpusCase {
    const char* file;
    PdfError error;
    int pageCount;
};

// Every PDF of the corpus analysed with the empty password, as a file enters the document list.
const CorpusCase kCorpus[] = {
    {"pysample-minimal-document.pdf", PdfError::None, 1},
    {"pysample-002-trivial-libre-office-writer.pdf", PdfError::None, 1},
    {"pysample-pdflatex-4-pages.pdf", PdfError::None, 4},
    {"pysample-pdflatex-forms.pdf", PdfError::None, 1},
    {"pysample-annotated_pdf.pdf", PdfError::None, 1},
    {"pysample-libre-office-link.pdf", PdfError::None, 1},
    {"pysample-habibi-rotated.pdf", PdfError::None, 4},
    {"pysample-libreoffice-writer-password.pdf", PdfError::PasswordNeeded, -1},
    {"qpdf-enc-rc4-128-user-view-owner-master.pdf", PdfError::PasswordNeeded, -1},
    {"qpdf-enc-aes256-user-view-owner-master.pdf", PdfError::PasswordNeeded, -1},
    {"qpdf-encrypted-with-images.pdf", PdfError::None, 2},
    {"qpdf-bad-xref.pdf", PdfError::None, 1},
    {"qpdf-append-page-content-damaged.pdf", PdfError::None, 30},
    {"qpdf-issue-99.pdf", PdfError::Failed, -1},
};

TEST(FileAnalysis, EveryCorpusFileGivesItsPageCountOrItsErrorCode) {
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.file);
        const PdfFileAnalysis result = analysePdfFile(corpusFile(QString::fromUtf8(c.file)), {});
        EXPECT_EQ(result.error, c.error) << result.errorText.toStdString();
        EXPECT_EQ(result.pageCount, c.pageCount);
        // An error text must appear exactly when the code is not None.
        EXPECT_EQ(result.errorText.isEmpty(), c.error == PdfError::None);
    }
}

struct PasswordCase {
    const char* file;
    const char* password;
    PdfError error;
    int pageCount;
};

// Either the user or the owner password opens the file. A near miss in spelling or case gives
// PasswordNeeded, not Failed.
TEST(FileAnalysis, UserOrOwnerPasswordOpensAnEncryptedFileAndAWrongOneGives404) {
    const PasswordCase cases[] = {
        {"pysample-libreoffice-writer-password.pdf", "openpassword", PdfError::None, 1},
        {"pysample-libreoffice-writer-password.pdf", "permissionpassword", PdfError::None, 1},
        {"pysample-libreoffice-writer-password.pdf", "openpasswort", PdfError::PasswordNeeded, -1},
        {"qpdf-enc-rc4-128-user-view-owner-master.pdf", "view", PdfError::None, 30},
        {"qpdf-enc-rc4-128-user-view-owner-master.pdf", "master", PdfError::None, 30},
        {"qpdf-enc-aes256-user-view-owner-master.pdf", "view", PdfError::None, 30},
        {"qpdf-enc-aes256-user-view-owner-master.pdf", "View", PdfError::PasswordNeeded, -1},
        // A file without encryption ignores a password, as readers do.
        {"pysample-pdflatex-4-pages.pdf", "anything", PdfError::None, 4},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.password);
        const PdfFileAnalysis result =
            analysePdfFile(corpusFile(QString::fromUtf8(c.file)), QString::fromUtf8(c.password));
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.pageCount, c.pageCount);
    }
}

// A missing path, plain text, an empty file and a folder must all give Failed, -1 and a non-empty
// text.
TEST(FileAnalysis, FilesThatAreNoPdfGiveAClearErrorInsteadOfAPageCount) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString textFile = dir.filePath(QStringLiteral("notes.pdf"));
    const QString emptyFile = dir.filePath(QStringLiteral("empty.pdf"));
    {
        QFile f(textFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("These are plain notes, not a PDF document.\n");
        QFile e(emptyFile);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    const QString paths[] = {dir.filePath(QStringLiteral("missing.pdf")), textFile, emptyFile,
                             dir.path()};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const PdfFileAnalysis result = analysePdfFile(path, {});
        EXPECT_EQ(result.error, PdfError::Failed);
        EXPECT_EQ(result.pageCount, -1);
        EXPECT_FALSE(result.errorText.isEmpty());
    }
    // Only the missing file's text is checked word for word.
    EXPECT_EQ(analysePdfFile(paths[0], {}).errorText, QStringLiteral("File not found"));
}

// The count comes from the root page node; one that cannot be right (none, zero, negative, not
// a number, more pages than objects) is replaced by counting the pages in the tree.
TEST(FileAnalysis, ImpossibleDeclaredPageCountsFallBackToThePageTree) {
    // Each case loads the four-page corpus file with qpdf, replaces or removes /Count in the root
    // /Pages node, and writes a copy for analysis.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string source =
        corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")).toStdString();
    const struct {
        const char* name;
        const char* count;  // nullptr: no /Count at all
        int expected;
    } cases[] = {
        {"none", nullptr, 4},  {"zero", "0", 4},   {"negative", "-4", 4}, {"text", "(4)", 4},
        {"huge", "999999", 4}, {"real", "4.0", 4}, {"declared", "3", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.filePath(QString::fromUtf8(c.name)).toStdString();
        QPDF pdf;
        pdf.processFile(source.c_str());
        QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
        if (c.count) {
            pages.replaceKey("/Count", QPDFObjectHandle::parse(c.count));
        } else {
            pages.removeKey("/Count");
        }
        QPDFWriter writer(pdf, target.c_str());
        writer.write();
        const PdfFileAnalysis result = analysePdfFile(QString::fromStdString(target), {});
        EXPECT_EQ(result.error, PdfError::None) << result.errorText.toStdString();
        // A declared 3 is taken as it stands although the tree holds four pages. The tree is
        // counted only when the declared value cannot be right.
        EXPECT_EQ(result.pageCount, c.expected);
    }
}

// Older encryption keeps passwords as PDFDocEncoding bytes, newer as UTF-8; a password typed as
// Unicode text must open both.
TEST(FileAnalysis, NonAsciiPasswordOpensFilesOfOldAndNewEncryption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The password contains ü, ß and €, none of which are ASCII.
    const QString password = QStringLiteral("Grüße-€");
    const std::string pdfDocBytes =
        "Gr\xfc\xdf"
        "e-\xa0";  // the same text in PDFDocEncoding
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "AES-256" : "AES-128");
        const QString out =
            dir.filePath(newer ? QStringLiteral("r6.pdf") : QStringLiteral("r4.pdf"));
        const std::string source =
            corpusFile(QStringLiteral("pysample-minimal-document.pdf")).toStdString();
        const std::string target = out.toStdString();
        QPDF pdf;
        pdf.processFile(source.c_str());
        QPDFWriter writer(pdf, target.c_str());
        // The R6 file gets the password's UTF-8 bytes and the R4 file its PDFDocEncoding bytes.
        // Both must then open with the same QString.
        if (newer) {
            writer.setR6EncryptionParameters(password.toUtf8().constData(), "owner", true, true,
                                             true, true, true, true, qpdf_r3p_full, true);
        } else {
            writer.setR4EncryptionParametersInsecure(pdfDocBytes.c_str(), "owner", true, true, true,
                                                     true, true, true, qpdf_r3p_full, true, true);
        }
        writer.write();

        // Without a password, each written file first reports PasswordNeeded.
        EXPECT_EQ(analysePdfFile(out, {}).error, PdfError::PasswordNeeded);
        const PdfFileAnalysis opened = analysePdfFile(out, password);
        EXPECT_EQ(opened.error, PdfError::None) << opened.errorText.toStdString();
        EXPECT_EQ(opened.pageCount, 1);
    }
}

}  // namespace
}  // namespace vellora
