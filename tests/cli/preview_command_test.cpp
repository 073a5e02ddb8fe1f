/*
 * Runs the tool's preview command as a separate process and compares its images pixel for pixel
 * with the library's own preview render of the same document, watermark list and resolution. The
 * fixture writes the watermark list into a temporary folder in SetUp. preview() always passes that
 * list, a home inside the same folder and a new session, while expected() builds the matching
 * render request in-process. The tests cover a document page, a blank page, a thumbnail, a
 * protected document with and without its password, and bad requests that must write no file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "documents/add_pdf_to_list.h"
#include "documents/document_list_file.h"
#include "documents/unlock_document.h"
#include "model/watermark_list_store.h"
#include "pdflib/pdf_library.h"
#include "preview/document_preview.h"
#include "preview/first_page_cache.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

// A ticked text in a standard font and an unticked blue box, in the list file format.
const char kWatermarkList[] =
    "[Main]\nFileCount=2\n"
    "[WatermarkList0]\nWMType=0\nWMstrType=Text\nWMOnCheck=1\nWMName=Stamp\n"
    "TextWMName=Stamp\nTextWMText=PREVIEW\nTextWMFont=Helvetica\nTextWMStandardFont=1\n"
    "TextWMCharSize=60\n"
    "[WatermarkList1]\nWMType=4\nWMstrType=Shape\nWMOnCheck=0\nWMName=Box\n"
    "ShapeWMName=Box\nShapeWMType=1\n";

class PreviewCommand : public ::testing::Test {
  protected:
    // The list is written before each test, because every preview call points --watermarks at it.
    void SetUp() override {
        QFile list(file(QStringLiteral("marks.wlis")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(kWatermarkList);
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    struct Result {
        int exitCode = -1;
        QString err;
    };
    // vellora-cli preview with the list, in a home of its own and without a terminal.
    Result preview(QStringList args) const {
        // Prepended in reverse, so the command line starts with preview --watermarks and the list,
        // followed by the test's own arguments.
        args.prepend(file(QStringLiteral("marks.wlis")));
        args.prepend(QStringLiteral("--watermarks"));
        args.prepend(QStringLiteral("preview"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        process.setProcessEnvironment(env);
        // setsid() in the child starts a new session with no controlling terminal, so there is no
        // terminal to ask for a password on.
        process.setChildProcessModifier([] { ::setsid(); });
        process.start(test::cliPath(), args);
        // Waits up to two minutes; an abnormal end reports exit -1.
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }
    // What the window would show for the document (the list as loaded, default settings).
    QImage expected(const QString& document, double dpi, const QString& password = {}) const {
        DocumentPreviewRequest request;
        // No document means the blank-page index, as with --blank; otherwise the single document
        // added below is index 0.
        request.documentIndex = document.isEmpty() ? kPreviewBlankPage : 0;
        if (!document.isEmpty()) {
            CPDFDocmentsList documents;
            AddPdfToList(documents, document);
            // Unlocking here lets the reference render show the real page content the command
            // should produce with the password.
            if (!password.isEmpty()) UnlockDocument(documents, 0, password);
            request.document = documents.first();
        }
        EXPECT_TRUE(LoadWatermarks(request.watermarks, file(QStringLiteral("marks.wlis"))));
        request.dpi = dpi;
        // A fresh library and cache on each call, so no earlier render can be reused.
        PdfLibrary library;
        FirstPageCache cache;
        return renderDocumentPreview(library, request, cache);
    }
    QTemporaryDir dir;
};

TEST_F(PreviewCommand, WritesThePreviewOfADocumentOrABlankPageAndAThumbnail) {
    const QString document = test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    const QString png = file(QStringLiteral("page.png"));
    ASSERT_EQ(preview({QStringLiteral("--dpi"), QStringLiteral("50"), document, png}).exitCode, 0);
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage shown = reader.read().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), QSize(413, 585));  // 595 x 842 points at 50 dpi
    // The command's page at 50 dpi must match the in-process render exactly.
    EXPECT_EQ(shown, expected(document, 50));

    const QString blank = file(QStringLiteral("blank.png"));
    ASSERT_EQ(preview({QStringLiteral("--blank"), blank}).exitCode, 0);
    // Without --dpi, the blank page is compared with a 96 dpi render.
    EXPECT_EQ(QImage(blank).convertToFormat(QImage::Format_RGB32), expected({}, 96));

    const QString bmp = file(QStringLiteral("stamp.bmp"));
    // Thumbnail of the watermark named Stamp; the reader below checks the BMP format from the
    // written data.
    ASSERT_EQ(preview({QStringLiteral("--thumbnail"), QStringLiteral("Stamp"), bmp}).exitCode, 0);
    QImageReader thumbnail(bmp);
    EXPECT_EQ(thumbnail.format(), QByteArray("bmp"));
    EXPECT_EQ(thumbnail.size(), QSize(286, 408));
}

TEST_F(PreviewCommand, ProtectedDocumentTakesItsPasswordFromADocumentList) {
    const QString document =
        test::corpusFile(QStringLiteral("pysample-libreoffice-writer-password.pdf"));
    CPDFDocmentsList listed;
    AddPdfToList(listed, document);
    ASSERT_TRUE(UnlockDocument(listed, 0, QStringLiteral("openpassword")));
    const QString lis = file(QStringLiteral("docs.lis"));
    // The exported list keeps the password that unlocked the document, and --password-from-list
    // reads it back.
    ASSERT_TRUE(ExportDocumentList(listed, lis));

    const QString unlocked = file(QStringLiteral("unlocked.png"));
    ASSERT_EQ(preview({QStringLiteral("--password-from-list"), lis, document, unlocked}).exitCode,
              0);
    const QImage page = expected(document, 96, QStringLiteral("openpassword"));
    EXPECT_EQ(QImage(unlocked).convertToFormat(QImage::Format_RGB32), page);

    // Without the password: the watermarks on a blank page, and a word why.
    const QString locked = file(QStringLiteral("locked.png"));
    const Result r = preview({document, locked});
    EXPECT_EQ(r.exitCode, 0);
    // The exit is still 0, and the message mentions a password but never the real one.
    EXPECT_TRUE(r.err.contains(QStringLiteral("password"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("openpassword")));
    const QImage blankPage = QImage(locked).convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(blankPage, page);
    EXPECT_EQ(blankPage.size(), QSize(793, 1123));  // A4 at 96 dpi
}

TEST_F(PreviewCommand, BadRequestsWriteNothing) {
    const QString document = test::corpusFile(QStringLiteral("pysample-minimal-document.pdf"));
    const QString out = file(QStringLiteral("out.png"));
    struct Case {
        QStringList args;
        int exitCode;
    } const cases[] = {
        {{}, 2},
        {{document}, 2},
        {{QStringLiteral("--blank"), document, out}, 2},
        {{QStringLiteral("--only"), QStringLiteral("Nobody"), document, out}, 2},
        {{QStringLiteral("--thumbnail"), QStringLiteral("Nobody"), out}, 2},
        {{QStringLiteral("--dpi"), QStringLiteral("5000"), document, out}, 2},
        {{file(QStringLiteral("missing.pdf")), out}, 2},
        {{document, file(QStringLiteral("no/such/folder/out.png"))}, 1},
    };
    // Missing or conflicting arguments, an unknown watermark name, a dpi of 5000 and a missing
    // input are usage errors (2). Only an output folder that does not exist fails at run time,
    // with 1.
    for (const Case& c : cases) {
        const Result r = preview(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // No case creates the output file, and the unwritable case does not create the missing folders
    // either.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("no"))));
}

}  // namespace
}  // namespace vellora
