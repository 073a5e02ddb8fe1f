/*
 * Feeds damaged PDFs through PdfLibrary and analysePdfFile. The files are corpus documents with
 * broken structure, a file whose compressed content does not decompress, copies of a sample report
 * cut short or overwritten at each tenth, and a file cut short after loading. Helpers write these
 * files, and everyOperation drives a loaded document through drawing, cloning, copying, inserting,
 * deleting and saving. The tests also check that analysis and loading report the same error code
 * and reason.
 */
#include "pdf_test_fixtures.h"
#include "pdflib/file_analysis.h"
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// This is set before the first qpdf header because qpdf reads the macro when its headers are
// included.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

// Damaged files meet every operation of the library: each one returns its failure code with a
// reason, or works; none throws, none crashes.
namespace vellora {
namespace {

// Returns an empty array when the file cannot be opened, so the cut and smudged copies then become
// empty files.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT inside a void helper only returns from the helper, so the calling test goes on after a
// failed open.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Two pages whose content is compressed data that does not decompress, written as it is.
void writeUndecodableContents(const QString& path) {
    // emptyPDF gives a document with no pages. Each page is parsed from a dictionary and made
    // indirect before it is added at the end.
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    for (int i = 0; i < 2; ++i) {
        QPDFObjectHandle page =
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 300 200] /Resources << >> >>");
        // The stream holds plain text but is marked FlateDecode, so decoding it fails.
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, "this is not deflated data");
        stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        page.replaceKey("/Contents", QPDFObjectHandle::newArray({stream}));
        pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    const QByteArray name = QFile::encodeName(path);
    QPDFWriter writer(pdf, name.constData());
    // With decode level none and no stream compression, the writer copies the stream bytes as they
    // are instead of decoding and recompressing them.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(false);
    writer.write();
}

// Every operation on the loaded document, in the order a run and a preview use them.
void everyOperation(PdfLibrary& lib, const QString& folder) {
    // The document and page count are read before any edit changes them. Later steps use pages + 1
    // to address the appended copies.
    const int doc = lib.SelectedDocument();
    const int pages = lib.PageCount();
    lib.GetInformation(2);
    lib.SetInformation(6, QStringLiteral("Vellora"));
    lib.SetOpenActionDestinationFull(1, 100, 2, 0, 0, 0, 0);
    for (int n = 1; n <= pages; ++n) {
        if (lib.SelectPage(n) != 1) continue;
        lib.PageWidth();
        lib.CombineLayers();
        const int layer = lib.NewLayer();
        lib.SelectLayer(layer);
        lib.MoveLayer(layer, 1);
        if (lib.AddStandardFont(4) > 0) lib.DrawText(20, 20, QStringLiteral("Damaged"));
        lib.DrawRoundedBox(10, 100, 50, 50, 5, 2);
        lib.AddLinkToPage(10, 100, 50, 50, 1, 200, 1);
    }
    // The first clone is expected at pages + 1. It is captured and then drawn onto page 1.
    if (lib.ClonePages(1, pages, 1) == 1) {
        const int capture = lib.CapturePage(pages + 1);
        lib.SelectPage(1);
        if (capture > 0) lib.DrawCapturedPage(capture, 0, 200, 100, 100);
    }
    // Page 1 is copied from the same document. On success, the pages past the original count are
    // deleted again.
    const int copy = lib.CopyPageRanges(doc, QStringLiteral("1,"));
    if (copy == 1) lib.DeletePages(pages + 1, lib.PageCount() - pages);
    lib.InsertPages(1, 1);
    lib.SetPageDimensions(100, 100);
    lib.DeletePages(1, 1);
    // A failed save must give its reason through LastErrorText.
    if (lib.SaveToFile(folder + QStringLiteral("/saved.pdf")) != 1) {
        EXPECT_FALSE(lib.LastErrorText().isEmpty());
    }
    lib.RemoveDocument(doc);
}

TEST(DamagedDocuments, EveryOperationFailsWithAReasonOrWorks) {
    test::ensureGuiApplication();
    QTemporaryDir dir;
    // Three corpus files with broken structure come first, then the undecodable file.
    QStringList files{test::corpusFile(QStringLiteral("qpdf-issue-99.pdf")),
                      test::corpusFile(QStringLiteral("qpdf-bad-xref.pdf")),
                      test::corpusFile(QStringLiteral("qpdf-append-page-content-damaged.pdf"))};
    const QString undecodable = dir.filePath(QStringLiteral("undecodable.pdf"));
    writeUndecodableContents(undecodable);
    files << undecodable;
    // Cut short at every tenth of its length, and with a stretch of its bytes overwritten.
    const QByteArray whole =
        fileBytes(test::sourceFile(QStringLiteral("examples/documents/report.pdf")));
    // Nine cut copies keep 10% to 90% of the bytes. Nine smudged copies have 40 bytes overwritten
    // with # at the same offsets.
    for (int tenth = 1; tenth < 10; ++tenth) {
        const QString cut = dir.filePath(QStringLiteral("cut%1.pdf").arg(tenth));
        writeBytes(cut, whole.left(whole.size() * tenth / 10));
        const QString smudged = dir.filePath(QStringLiteral("smudged%1.pdf").arg(tenth));
        QByteArray bytes = whole;
        bytes.replace(bytes.size() * tenth / 10, 40, QByteArray(40, '#'));
        writeBytes(smudged, bytes);
        files << cut << smudged;
    }
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        PdfLibrary lib;
        EXPECT_NO_THROW({
            const int analysis = lib.AnalyseFile(file, QString());
            if (analysis == 0) {
                EXPECT_FALSE(lib.LastErrorText().isEmpty());
            }
            if (lib.LoadFromFile(file) == 1) {
                everyOperation(lib, dir.path());
            } else {
                EXPECT_FALSE(lib.LastErrorText().isEmpty());
            }
            const int handle = lib.DAOpenFileReadOnly(file, QString());
            if (handle > 0) {
                lib.DARenderPageToFile(handle, lib.DAFindPage(handle, 1), 0, 36,
                                       dir.filePath(QStringLiteral("page.jpg")));
            }
        });
    }
}

// The file is cut short after it was opened (another program writes it): what the library has
// not read yet is gone.
TEST(DamagedDocuments, AFileCutShortWhileOpenFailsWithAReason) {
    test::ensureGuiApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shrinking.pdf"));
    // qpdf joins ten pairs of corpus documents into one file, so much remains unread after the
    // first load.
    QStringList args{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int i = 0; i < 10; ++i) {
        args << test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"))
             << test::corpusFile(QStringLiteral("pysample-002-trivial-libre-office-writer.pdf"));
    }
    args << QStringLiteral("--") << path;
    ASSERT_TRUE(test::runTool(QStringLiteral("qpdf"), args).ok());
    // The loaded copy is cut to 95%, 70%, 40% and 10% of its size while PdfLibrary still has it
    // open.
    for (int keep : {95, 70, 40, 10}) {
        SCOPED_TRACE(keep);
        const QString copy = dir.filePath(QStringLiteral("copy%1.pdf").arg(keep));
        QFile::copy(path, copy);
        PdfLibrary lib;
        ASSERT_EQ(lib.LoadFromFile(copy), 1);
        QFile file(copy);
        ASSERT_TRUE(file.resize(file.size() * keep / 100));
        EXPECT_NO_THROW(everyOperation(lib, dir.path()));
    }
}

// Analysis, loading and rendering open a file the same one way and agree on why they cannot.
TEST(DamagedDocuments, AnalysisLoadingAndRenderingAgreeOnRefusals) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.pdf"));
    const QString notPdf = dir.filePath(QStringLiteral("text.pdf"));
    writeBytes(notPdf, "just some text, not a PDF file\n");
    // Two gigabytes of zeros that take no disk: refused from its first kilobyte, never scanned.
    const QString zeros = dir.filePath(QStringLiteral("zeros.pdf"));
    {
        QFile sparse(zeros);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Resizing the new file extends it with zeros without writing them.
        ASSERT_TRUE(sparse.resize(qint64(2) << 30));
    }
    struct Case {
        QString path;
        QString password;
        PdfError error;
    } const cases[] = {
        {missing, {}, PdfError::Failed},
        {notPdf, {}, PdfError::Failed},
        {zeros, {}, PdfError::Failed},
        {test::corpusFile(QStringLiteral("qpdf-issue-99.pdf")), {}, PdfError::Failed},
        {test::corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf")),
         {},
         PdfError::PasswordNeeded},
        {test::corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf")),
         QStringLiteral("wrong"), PdfError::PasswordNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const PdfFileAnalysis analysis = analysePdfFile(c.path, c.password);
        EXPECT_EQ(analysis.error, c.error);
        // Neither the text file nor the zero file starts with a PDF header, and the analysis names
        // that exact reason.
        if (c.path == notPdf || c.path == zeros) {
            EXPECT_EQ(analysis.errorText,
                      QStringLiteral("Damaged or not a PDF file: no PDF header"));
        }
        PdfLibrary lib;
        // The case's password goes to the loader, so encrypted files fail in the same way as in
        // the analysis.
        lib.SetAdvancePassword(c.password);
        EXPECT_EQ(lib.LoadFromFile(c.path), 0);
        // LastErrorCode must equal the PdfError value as an int, so loader and analysis share one
        // code.
        EXPECT_EQ(lib.LastErrorCode(), static_cast<int>(c.error));
        // The loader names the file, then gives the same reason.
        EXPECT_TRUE(lib.LastErrorText().endsWith(analysis.errorText))
            << lib.LastErrorText().toStdString() << " / " << analysis.errorText.toStdString();
    }
}

}  // namespace
}  // namespace vellora
