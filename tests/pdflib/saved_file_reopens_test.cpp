#include "pdflib/atomic_file.h"
#include "pdflib/pdf_library.h"
#include "pdflib/saved_pdf_check.h"
#include "support/aes_without_key_length.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A saved document opens again, strictly, with its pages and readable contents; what would not is
// never saved.
namespace vellora {
namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SavedFileReopensTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    struct Input {
        QString path;
        bool textReadable;  // false where the file's own damage hides the text after it
    };
    // Inputs that were saved as files that did not open again, kept and made.
    std::vector<Input> brokenOnSaving() {
        std::vector<Input> inputs;
        for (const char* name :
             {"saved-file-does-not-reopen.pdf", "saved-file-does-not-reopen-2.pdf",
              "saved-file-does-not-reopen-3.pdf"}) {
            inputs.push_back({test::regressionFile(QString::fromUtf8(name)), false});
        }
        const QString pages = test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
        for (const bool objectStreams : {false, true}) {
            const QString made = path(objectStreams ? QStringLiteral("aes-object-streams.pdf")
                                                    : QStringLiteral("aes.pdf"));
            EXPECT_TRUE(test::writeAesPdfWithoutKeyLength(pages, made, objectStreams));
            inputs.push_back({made, true});
        }
        return inputs;
    }
    QTemporaryDir m_dir;
};

// What the stamping fuzz target does to a document: page scaling's steps on page 1, a text with
// a link on every page, kept protection, a save; the saved file then opens with every page.
TEST_F(SavedFileReopensTest, DocumentsThatSavedBrokenNowOpenAgainWithTheirPages) {
    for (const auto& [input, textReadable] : brokenOnSaving()) {
        SCOPED_TRACE(input.toStdString());
        PdfLibrary lib;
        ASSERT_EQ(lib.LoadFromFile(input), 1) << lib.LastErrorText().toStdString();
        const int pages = lib.PageCount();
        if (lib.SelectPage(1) == 1 && lib.ClonePages(1, 1, 1) == 1) {
            const int capture = lib.CapturePage(pages + 1);
            lib.SelectPage(1);
            if (capture > 0) lib.DrawCapturedPage(capture, 10, 200, 100, 150);
        }
        ASSERT_GT(lib.AddStandardFont(4), 0);
        lib.SetTextSize(20);
        for (int n = 1; n <= pages; ++n) {
            if (lib.SelectPage(n) != 1) continue;  // a damaged page stays as it is
            lib.DrawText(30, 30, QStringLiteral("Stamped"));
            lib.AddLinkToPage(30, 50, 100, 30, 1, 0, 1);
        }
        if (lib.IsEncrypted()) {
            ASSERT_EQ(lib.KeepOriginalProtection(), 1);
        }
        const QString out = path(QStringLiteral("out.pdf"));
        const int saved = lib.SaveToFile(out);
        EXPECT_EQ(saved, 1) << lib.LastErrorText().toStdString();
        if (saved != 1) continue;

        // Read by other programs: nothing to rebuild, every page there, the stamp decrypted.
        const test::ToolResult shown =
            test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), out});
        EXPECT_EQ(shown.output.trimmed().toInt(), pages) << shown.errors.toStdString();
        EXPECT_FALSE(shown.errors.contains(QStringLiteral("reconstruct")))
            << shown.errors.toStdString();
        if (textReadable) {
            // Decrypted with the key a reader derives from what the file states.
            EXPECT_EQ(test::pdfText(out).count(QStringLiteral("Stamped")), pages);
        }
        PdfLibrary again;
        EXPECT_EQ(again.LoadFromFile(out), 1);
        EXPECT_EQ(again.PageCount(), pages);
    }
}

TEST_F(SavedFileReopensTest, TheCheckRefusesWhatReadersWouldOpenDifferently) {
    const QString sound = path(QStringLiteral("sound.pdf"));
    ASSERT_TRUE(
        test::runTool(QStringLiteral("qpdf"),
                      {QStringLiteral("--object-streams=disable"),
                       test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), sound})
            .ok());
    // The same file with its trailer's /Size blanked out (offsets unchanged).
    const QString withoutSize = path(QStringLiteral("without-size.pdf"));
    QByteArray bytes = fileBytes(sound);
    const qsizetype trailer = bytes.lastIndexOf("trailer");
    ASSERT_GT(trailer, 0);
    const qsizetype size = bytes.indexOf("/Size", trailer);
    ASSERT_GT(size, trailer);
    bytes.replace(size, 5, "     ");
    QFile blanked(withoutSize);
    ASSERT_TRUE(blanked.open(QIODevice::WriteOnly));
    blanked.write(bytes);
    blanked.close();
    struct Case {
        const char* what;
        QString file;
        SavedPdfExpectation expected;
        const char* reason;  // empty: the file passes
    } const cases[] = {
        {"a sound file", sound, {4, "", ""}, ""},
        {"fewer pages than written", sound, {5, "", ""}, "counts 4 pages instead of 5"},
        {"no key length for AES",
         test::regressionFile(QStringLiteral("saved-file-does-not-reopen.pdf")),
         {1, "", ""},
         "key length"},
        {"no /Size in the trailer", withoutSize, {4, "", ""}, "/Size"},
        {"a cross-reference that needs rebuilding",
         test::regressionFile(QStringLiteral("saved-file-does-not-reopen-2.pdf")),
         {6, "", ""},
         "xref"},
        {"a page tree without its count",
         test::regressionFile(QStringLiteral("saved-file-does-not-reopen-3.pdf")),
         {4, "", ""},
         "xref"},
        {"protection lost", sound, {4, "", "0123456789abcdef"}, "protection"},
        {"not a PDF file",
         test::corpusFile(QStringLiteral("pysample-image.jpg")),
         {1, "", ""},
         "does not open again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        const bool passed = checkSavedPdf(c.file, c.expected, reason);
        EXPECT_EQ(passed, *c.reason == '\0');
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
    }
}

// The writer reads back what it wrote before the file may wait for its target: a file that fails
// leaves the target as it was and no temporary file behind.
TEST_F(SavedFileReopensTest, AWrittenFileThatFailsItsCheckNeverWaits) {
    const QString target = path(QStringLiteral("target.pdf"));
    ASSERT_TRUE(
        QFile::copy(test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), target));
    const QByteArray before = fileBytes(target);
    const QByteArray broken =
        fileBytes(test::regressionFile(QStringLiteral("saved-file-does-not-reopen-2.pdf")));
    PendingFileOptions options;
    options.check = [](const QString& written, QString& reason) {
        return checkSavedPdf(written, {1, "", ""}, reason);
    };
    QString error;
    PendingFile pending = writeFilePending(
        target,
        [&broken](std::FILE* file, QString&) {
            return std::fwrite(broken.constData(), 1, size_t(broken.size()), file) ==
                   size_t(broken.size());
        },
        error, options);
    EXPECT_FALSE(pending.isPending());
    EXPECT_TRUE(error.contains(QStringLiteral("target.pdf"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("does not open again"))) << error.toStdString();
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("target.pdf")});
}

}  // namespace
}  // namespace vellora
