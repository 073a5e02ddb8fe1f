#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>

#include "model/file_bytes.h"
#include "rules/qstring_printing.h"
#include "support/cli_process.h"
#include "support/page_pictures.h"
#include "support/pdf_render_check.h"
#include "support/qpdf_json_files.h"
#include "support/tagged_document.h"
#include "support/test_paths.h"
#include "support/test_signer.h"
#include "support/text_watermark_list.h"

// Saving a document that opened cleanly appends an update after its bytes, so that signatures
// keep the revision they signed; the rest is rewritten as a whole.
namespace vellora {
namespace {

using test::corpusFile;

// One text stamp, red and large, so that it is easy to find in a page picture.
const QByteArray kWatermarkList = test::oneTextWatermarkList("CLISTAMP", 60);

const QString kSignedDetail =
    QStringLiteral("The document is signed; stamping it would invalidate its signature.");

// Where a reader starts: the offset after the file's last "startxref"; -1 when there is none.
qint64 lastStartXref(const QByteArray& bytes) {
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)"));
    qint64 offset = -1;
    for (const QRegularExpressionMatch& m : startXref.globalMatch(QString::fromLatin1(bytes))) {
        offset = m.captured(1).toLongLong();
    }
    return offset;
}

// The file's bytes up to the end of the first "%%EOF" line at or after `from`.
QByteArray cutAfterEof(const QByteArray& bytes, qsizetype from) {
    const qsizetype eof = bytes.indexOf("%%EOF", from);
    if (eof < 0) return {};
    qsizetype end = eof + 5;
    while (end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n')) ++end;
    return bytes.left(end);
}

// An appended update: `earlier` (the file before the save) unchanged at the start, then objects
// and a cross-reference section whose /Prev leads to the one a reader found in `earlier`.
void expectAppendedTo(const QByteArray& earlier, const QString& output) {
    const QByteArray written = readBytes(output);
    ASSERT_GT(written.size(), earlier.size()) << "nothing was appended to " << output.toStdString();
    qsizetype same = 0;
    while (same < earlier.size() && written[same] == earlier[same]) ++same;
    EXPECT_EQ(same, earlier.size()) << "the earlier bytes changed from offset " << same;
    const QString update = QString::fromLatin1(written.mid(earlier.size()));
    const QRegularExpression prev(QStringLiteral("/Prev\\s+%1\\b").arg(lastStartXref(earlier)));
    EXPECT_TRUE(prev.match(update).hasMatch())
        << "no /Prev " << lastStartXref(earlier) << " in the update";
    EXPECT_GE(lastStartXref(written), earlier.size()) << "startxref does not lead to the update";
    EXPECT_TRUE(update.trimmed().endsWith(QLatin1String("%%EOF")));
}

// Every reader draws the stamp: red where the same page had none before the save.
void expectStampShows(const QString& before, const QString& after, int page = 1) {
    for (test::PdfReader reader : test::kEveryPdfReader) {
        SCOPED_TRACE(test::readerName(reader).toStdString());
        const QImage was = test::pagePicture(reader, before, page, 36);
        const QImage is = test::pagePicture(reader, after, page, 36);
        ASSERT_FALSE(was.isNull());
        ASSERT_FALSE(is.isNull()) << "cannot draw " << after.toStdString();
        ASSERT_EQ(was.size(), is.size());
        // The stamp covers about 0.7 % of these pages.
        EXPECT_GT(test::addedColourShare(was, is, Qt::red), 0.003);
    }
}

// A reader opens the file as it is, without repairing anything.
void expectReadersOpenWithoutRepair(const QString& path) {
    EXPECT_TRUE(test::qpdfCheck(path).ok()) << test::qpdfCheck(path).output.toStdString();
    const test::ToolResult poppler = test::runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(poppler.ok() && poppler.errors.isEmpty()) << poppler.errors.toStdString();
    const test::ToolResult mupdf =
        test::runTool(QStringLiteral("mutool"), {QStringLiteral("info"), path});
    EXPECT_TRUE(mupdf.ok() && !mupdf.errors.contains(QLatin1String("repair")) &&
                !mupdf.errors.contains(QLatin1String("error")))
        << mupdf.errors.toStdString();
}

class AppendedSave : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("docs"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
        writeBytes(dir.filePath(QStringLiteral("marks.wlis")), kWatermarkList);
        const QStringList missing = test::missingTools(
            {QStringLiteral("qpdf"), QStringLiteral("pdftoppm"), QStringLiteral("mutool")});
        if (!missing.isEmpty()) {
            GTEST_SKIP() << "not installed: " << missing.join(QStringLiteral(", ")).toStdString()
                         << " (scripts/install-deps.sh installs them)";
        }
    }

    // A copy of a corpus file among the documents, writable as a user's own file is.
    QString document(const QString& corpusName, const QString& name) const {
        const QString target = docsPath(name);
        EXPECT_TRUE(QFile::copy(corpusFile(corpusName), target)) << corpusName.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    QString docsPath(const QString& name) const {
        return dir.filePath(QStringLiteral("docs/") + name);
    }
    // A copy of the file as it is now, outside the documents, to compare with later.
    QString keep(const QString& path, const QString& name) const {
        const QString copy = dir.filePath(QStringLiteral("kept/") + name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        return copy;
    }

    test::CliResult stamp(const QString& path, const QStringList& options = {}) const {
        QStringList args{QStringLiteral("run"), QStringLiteral("--watermarks"),
                         dir.filePath(QStringLiteral("marks.wlis")), QStringLiteral("--no-backup")};
        return test::runCli(args + options + QStringList{path},
                            dir.filePath(QStringLiteral("home")));
    }
    // A copy of the corpus file rewritten by qpdf with a cross-reference table that qpdf reads
    // leniently but is malformed (a word after an entry), so that a save rewrites it whole.
    QString withMalformedCrossReference(const QString& corpusName, const QString& name) const {
        const QString plain = dir.filePath(QStringLiteral("kept/plain-") + name);
        EXPECT_TRUE(test::runTool(
                        QStringLiteral("qpdf"),
                        {QStringLiteral("--object-streams=disable"), corpusFile(corpusName), plain})
                        .ok());
        QByteArray bytes = readBytes(plain);
        const qsizetype table = bytes.lastIndexOf("\nxref");
        const qsizetype entry = bytes.indexOf("65535 f", table);
        EXPECT_GT(entry, table);
        bytes.insert(entry + 7, " free");
        const QString target = docsPath(name);
        writeBytes(target, bytes);
        EXPECT_TRUE(test::qpdfCheck(target).ok()) << test::qpdfCheck(target).output.toStdString();
        return target;
    }

    // The sample list with every kind ticked, its pictures beside it, and a link on the text.
    QString everyKindList() const {
        const QDir examples(test::sourceFile(QStringLiteral("examples")));
        for (const char* picture : {"sample-logo.png", "sample-stamp.pdf"}) {
            QFile::remove(dir.filePath(QLatin1String(picture)));
            EXPECT_TRUE(QFile::copy(examples.filePath(QLatin1String(picture)),
                                    dir.filePath(QLatin1String(picture))));
        }
        QByteArray list = readBytes(examples.filePath(QStringLiteral("sample-watermarks.wlis")));
        list.replace("TextWMAppLink=0", "TextWMAppLink=1");
        list.replace("TextWMLinkWeb=\n", "TextWMLinkWeb=https://example.com/\n");
        const QString path = dir.filePath(QStringLiteral("every-kind.wlis"));
        writeBytes(path, list);
        return path;
    }
    test::CliResult stampWithEveryKind(const QStringList& arguments) const {
        return test::runCli(
            QStringList{QStringLiteral("run"), QStringLiteral("--watermarks"), everyKindList(),
                        QStringLiteral("--all"), QStringLiteral("--no-backup")} +
                arguments,
            dir.filePath(QStringLiteral("home")));
    }
    void expectSucceeded(const test::CliResult& r, const QString& name) const {
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(name + QStringLiteral(": Succeeded to add watermark!")))
            << r.out.toStdString() << r.err.toStdString();
    }

    QTemporaryDir dir;
};

// Signed fixtures need the signing tools on top of the readers.
class SignedSave : public AppendedSave {
  protected:
    void SetUp() override {
        AppendedSave::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QStringList missing = test::TestSigner::missingTools();
        if (!missing.isEmpty()) {
            GTEST_SKIP() << "not installed: " << missing.join(QStringLiteral(", ")).toStdString()
                         << " (scripts/install-deps.sh installs libnss3-tools, poppler-utils)";
        }
        ASSERT_TRUE(signer.isReady()) << signer.errorText().toStdString();
    }

    // The corpus file signed `times` times (each signature over the file the last one made),
    // checked valid before any test relies on it.
    QString signedDocument(const QString& corpusName, const QString& name, int times) {
        return signedVersionOf(corpusFile(corpusName), name, times);
    }
    // `source` signed `times` times, as above.
    QString signedVersionOf(const QString& source, const QString& name, int times) {
        QString current = source;
        for (int n = 1; n <= times; ++n) {
            const QString next = dir.filePath(QStringLiteral("kept/%1-%2.pdf").arg(name).arg(n));
            EXPECT_TRUE(signer.sign(current, next)) << signer.errorText().toStdString();
            current = next;
        }
        const QString target = docsPath(name);
        EXPECT_TRUE(QFile::copy(current, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        const QList<test::SignatureVerdict> verdicts = signer.verdicts(target);
        EXPECT_EQ(verdicts.size(), times) << signer.errorText().toStdString();
        for (const test::SignatureVerdict& v : verdicts) {
            EXPECT_TRUE(v.isValid()) << v.validation.toStdString();
        }
        return target;
    }

    test::TestSigner signer;
};

// The checks below only mean something if pdfsig tells a signature over a file that later
// revisions were appended to from one whose signed bytes were rewritten. pdfsig's own signing is
// such an appended update, of the form every save of a clean document must take.
TEST_F(SignedSave, PdfsigKeepsASignatureOverAnAppendedFileAndRejectsARewrittenOne) {
    const QString corpusName = QStringLiteral("pysample-minimal-document.pdf");
    const QString once = signedDocument(corpusName, QStringLiteral("once.pdf"), 1);
    expectAppendedTo(readBytes(corpusFile(corpusName)), once);
    const QString twice = docsPath(QStringLiteral("twice.pdf"));
    ASSERT_TRUE(signer.sign(once, twice)) << signer.errorText().toStdString();
    expectAppendedTo(readBytes(once), twice);
    EXPECT_TRUE(cutAfterEof(readBytes(twice), readBytes(corpusFile(corpusName)).size()) ==
                readBytes(once));

    const QList<test::SignatureVerdict> verdicts = signer.verdicts(twice);
    ASSERT_EQ(verdicts.size(), 2);
    EXPECT_FALSE(verdicts[0].coversWholeFile);
    EXPECT_TRUE(verdicts[1].coversWholeFile);

    // Rewritten with its signed bytes moved: the signed ranges no longer hold what was signed,
    // or no longer fit in the file.
    const QString expanded = dir.filePath(QStringLiteral("kept/expanded.pdf"));
    ASSERT_TRUE(
        test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), once, expanded}).ok());
    const QList<test::SignatureVerdict> afterExpanding = signer.verdicts(expanded);
    ASSERT_EQ(afterExpanding.size(), 1);
    EXPECT_EQ(afterExpanding[0].validation, QStringLiteral("Digest Mismatch."));
    const QString packed = dir.filePath(QStringLiteral("kept/packed.pdf"));
    ASSERT_TRUE(test::runTool(QStringLiteral("qpdf"), {once, packed}).ok());
    const QList<test::SignatureVerdict> afterPacking = signer.verdicts(packed);
    ASSERT_EQ(afterPacking.size(), 1);
    EXPECT_FALSE(afterPacking[0].isValid()) << afterPacking[0].validation.toStdString();
}

struct CleanCase {
    const char* corpusName;
    bool saveAs;
    friend void PrintTo(const CleanCase& c, std::ostream* out) {
        *out << c.corpusName << (c.saveAs ? "/save-as" : "/in-place");
    }
};

class AppendedSaveOfCleanDocuments : public AppendedSave,
                                     public ::testing::WithParamInterface<CleanCase> {};

// In place or saved as another file: the original's bytes first, then the update.
TEST_P(AppendedSaveOfCleanDocuments, OutputStartsWithTheOriginalsBytes) {
    const QString name = QStringLiteral("doc.pdf");
    const QString source = document(QLatin1String(GetParam().corpusName), name);
    const QByteArray original = readBytes(source);
    const int pages = test::pdfPageCount(source);
    const QString outFolder = dir.filePath(QStringLiteral("out/"));
    const test::CliResult r = stamp(
        source, GetParam().saveAs ? QStringList{QStringLiteral("--mode"), QStringLiteral("save-as"),
                                                QStringLiteral("--output"), outFolder}
                                  : QStringList{});
    expectSucceeded(r, name);
    const QString output = GetParam().saveAs ? outFolder + name : source;
    if (GetParam().saveAs) {
        EXPECT_TRUE(readBytes(source) == original) << "the source changed";
    }

    expectAppendedTo(original, output);
    EXPECT_TRUE(test::qpdfCheck(output).ok()) << test::qpdfCheck(output).output.toStdString();
    EXPECT_EQ(test::pdfPageCount(output), pages);
    EXPECT_TRUE(test::pdfText(output, 1, 1).contains(QStringLiteral("CLISTAMP")));
}

INSTANTIATE_TEST_SUITE_P(Corpus, AppendedSaveOfCleanDocuments,
                         ::testing::Values(CleanCase{"pysample-minimal-document.pdf", false},
                                           CleanCase{"pysample-pdflatex-4-pages.pdf", true},
                                           CleanCase{"pysample-habibi-rotated.pdf", false},
                                           CleanCase{"pysample-annotated_pdf.pdf", true},
                                           CleanCase{"pysample-libre-office-link.pdf", false},
                                           CleanCase{"pysample-002-trivial-libre-office-writer.pdf",
                                                     true}));

// A second stamp appends a second update; the revision the first one made still opens by itself.
TEST_F(AppendedSave, StampingTwiceAppendsTwiceAndEachRevisionOpens) {
    const QString pdf =
        document(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("twice.pdf"));
    const QByteArray original = readBytes(pdf);
    expectSucceeded(stamp(pdf), QStringLiteral("twice.pdf"));
    const QByteArray first = readBytes(pdf);
    expectSucceeded(stamp(pdf), QStringLiteral("twice.pdf"));
    expectAppendedTo(first, pdf);
    expectAppendedTo(original, pdf);

    const QString firstRevision = dir.filePath(QStringLiteral("kept/first-revision.pdf"));
    writeBytes(firstRevision, cutAfterEof(readBytes(pdf), original.size()));
    EXPECT_TRUE(readBytes(firstRevision) == first) << "the first revision is not what it was";
    for (const QString& revision : {firstRevision, pdf}) {
        SCOPED_TRACE(revision.toStdString());
        expectReadersOpenWithoutRepair(revision);
        EXPECT_EQ(test::pdfPageCount(revision), 4);
        EXPECT_TRUE(test::pdfText(revision, 4, 4).contains(QStringLiteral("CLISTAMP")));
    }
}

struct SignedCase {
    const char* corpusName;
    int signatures;
    friend void PrintTo(const SignedCase& c, std::ostream* out) {
        *out << c.corpusName << '/' << c.signatures << "-signatures";
    }
};

class StampingSignedDocuments : public SignedSave,
                                public ::testing::WithParamInterface<SignedCase> {};

// Stamped in place, a signed document keeps every signature valid for the revision it signed,
// and every reader shows the stamp.
TEST_P(StampingSignedDocuments, EverySignatureStaysValidAndEveryReaderShowsTheStamp) {
    const QString pdf = signedDocument(QLatin1String(GetParam().corpusName),
                                       QStringLiteral("signed.pdf"), GetParam().signatures);
    const QList<test::SignatureVerdict> before = signer.verdicts(pdf);
    const QString signedCopy = keep(pdf, QStringLiteral("signed-before.pdf"));
    const QByteArray original = readBytes(pdf);

    expectSucceeded(stamp(pdf), QStringLiteral("signed.pdf"));
    expectAppendedTo(original, pdf);
    const QList<test::SignatureVerdict> after = signer.verdicts(pdf);
    ASSERT_EQ(after.size(), GetParam().signatures) << signer.errorText().toStdString();
    for (int n = 0; n < after.size(); ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(after[n].fieldName, before[n].fieldName);
        EXPECT_EQ(after[n].validation, QStringLiteral("Signature is Valid."));
    }
    EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
    expectStampShows(signedCopy, pdf);
}

INSTANTIATE_TEST_SUITE_P(Signatures, StampingSignedDocuments,
                         ::testing::Values(SignedCase{"pysample-minimal-document.pdf", 1},
                                           SignedCase{"pysample-minimal-document.pdf", 2},
                                           SignedCase{"pysample-pdflatex-4-pages.pdf", 2},
                                           SignedCase{"pysample-pdflatex-forms.pdf", 1},
                                           SignedCase{"qpdf-encrypted-with-images.pdf", 1}));

// A document with a malformed cross-reference table takes no appended update: stamping it would
// rewrite the bytes its signature covers, so it fails and stays as it was, unless the user lets
// signatures break.
TEST_F(SignedSave, ASignedDocumentThatCannotBeAppendedToFailsUnlessSignaturesMayBreak) {
    const QString malformed = withMalformedCrossReference(
        QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("malformed.pdf"));
    const QString pdf = signedVersionOf(malformed, QStringLiteral("locked.pdf"), 1);
    QFile::remove(malformed);
    const QByteArray original = readBytes(pdf);

    const test::CliResult refused = stamp(pdf);
    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_TRUE(refused.out.contains(QStringLiteral("locked.pdf: Failed to add watermark!")))
        << refused.out.toStdString();
    EXPECT_TRUE(refused.out.contains(kSignedDetail)) << refused.out.toStdString();
    EXPECT_TRUE(readBytes(pdf) == original) << "the refused document changed";
    EXPECT_EQ(QDir(docsPath({})).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("locked.pdf")});

    const test::CliResult broken = stamp(pdf, {QStringLiteral("--break-signatures")});
    expectSucceeded(broken, QStringLiteral("locked.pdf"));
    EXPECT_FALSE(readBytes(pdf).startsWith(original)) << "appended, not rewritten";
    EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
    EXPECT_TRUE(test::pdfText(pdf, 1, 1).contains(QStringLiteral("CLISTAMP")));
    for (const test::SignatureVerdict& v : signer.verdicts(pdf)) EXPECT_FALSE(v.isValid());
}

// The catalog an update rewrites keeps the form: every field with its value.
TEST_F(AppendedSave, FormFieldsKeepTheirValues) {
    const QString source = corpusFile(QStringLiteral("pysample-pdflatex-forms.pdf"));
    const test::PdfObjects objects = test::readPdfObjects(source);
    QJsonObject filled;
    for (auto it = objects.objects.begin(); it != objects.objects.end(); ++it) {
        QJsonObject value = it.value().toObject().value(QStringLiteral("value")).toObject();
        const QString field = value.value(QStringLiteral("/T")).toString();
        if (field == QLatin1String("u:Name")) {
            value.insert(QStringLiteral("/V"), QStringLiteral("u:Alice"));
        } else if (field == QLatin1String("u:Check")) {
            value.insert(QStringLiteral("/V"), QStringLiteral("/Yes"));
            value.insert(QStringLiteral("/AS"), QStringLiteral("/Yes"));
        } else {
            continue;
        }
        filled.insert(it.key(), QJsonObject{{QStringLiteral("value"), value}});
    }
    ASSERT_EQ(filled.size(), 2);
    const QString pdf = docsPath(QStringLiteral("form.pdf"));
    ASSERT_TRUE(test::writeWithObjectsReplaced(source, pdf, filled));
    const QStringList fields = test::formFieldValues(pdf);
    ASSERT_TRUE(fields.contains(QStringLiteral("Name (/Tx) = u:Alice")))
        << fields.join('\n').toStdString();
    ASSERT_TRUE(fields.contains(QStringLiteral("Check (/Btn) = /Yes")));
    const QByteArray original = readBytes(pdf);

    expectSucceeded(stamp(pdf), QStringLiteral("form.pdf"));
    EXPECT_EQ(test::formFieldValues(pdf), fields);
    EXPECT_EQ(test::annotationCount(pdf, 1), test::annotationCount(source, 1));
    expectAppendedTo(original, pdf);
}

// The structure tree is the document's, not the stamp's: the update leaves it as it was.
TEST_F(AppendedSave, ATaggedDocumentKeepsItsStructureTree) {
    const QString pdf = docsPath(QStringLiteral("tagged.pdf"));
    ASSERT_TRUE(test::writePdfFromObjects(pdf, test::taggedDocumentObjects()));
    const auto structure = [](const QString& path) {
        const test::PdfObjects objects = test::readPdfObjects(path);
        const QJsonObject catalog = objects.catalog();
        return QJsonObject{{"/StructTreeRoot", objects.expanded(catalog.value("/StructTreeRoot"))},
                           {"/MarkInfo", objects.expanded(catalog.value("/MarkInfo"))}};
    };
    const QJsonObject before = structure(pdf);
    ASSERT_TRUE(before.value("/StructTreeRoot").isObject());
    const QByteArray original = readBytes(pdf);

    expectSucceeded(stamp(pdf), QStringLiteral("tagged.pdf"));
    EXPECT_EQ(structure(pdf), before);
    EXPECT_EQ(test::pdfText(pdf).count(QStringLiteral("Tagged text")), 1);
    expectAppendedTo(original, pdf);
}

// A file whose last object is named only by an object a stamp never reads (an annotation's
// appearance, behind a page's link): new objects are numbered after it, so none of the file's
// own objects is replaced by what the stamp adds.
TEST_F(AppendedSave, NewObjectsNeverTakeTheNumberOfAnObjectTheStampDidNotRead) {
    const QByteArray appearance = "0 0 1 rg 0 0 50 20 re f";
    const QByteArray text = "BT /F1 24 Tf 40 700 Td (Unread objects) Tj ET";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R"
        " /Resources << /Font << /F1 6 0 R >> >> /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Square /Rect [40 600 90 620] /AP << /N 7 0 R >> >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 50 20] /Length " +
            QByteArray::number(appearance.size()) + " >>\nstream\n" + appearance + "\nendstream",
    };
    QByteArray file = "%PDF-1.4\n";
    QByteArray table = "xref\n0 8\n0000000000 65535 f \n";
    for (qsizetype i = 0; i < objects.size(); ++i) {
        table += QByteArray::number(file.size()).rightJustified(10, '0') + " 00000 n \n";
        file += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    file += table + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" +
            QByteArray::number(file.size()) + "\n%%EOF\n";
    const QString pdf = docsPath(QStringLiteral("unread.pdf"));
    writeBytes(pdf, file);
    const QString original = keep(pdf, QStringLiteral("unread.pdf"));

    expectSucceeded(stamp(pdf), QStringLiteral("unread.pdf"));
    expectAppendedTo(file, pdf);
    expectReadersOpenWithoutRepair(pdf);
    const QString stamped = test::pdfText(pdf);
    EXPECT_TRUE(stamped.contains(QStringLiteral("Unread objects")));
    EXPECT_TRUE(stamped.contains(QStringLiteral("CLISTAMP")));
    // The objects the stamp does not change read as they did, stream data included.
    for (int number : {4, 5, 6, 7}) {
        SCOPED_TRACE(number);
        auto show = [number](const QString& path) {
            QStringList arguments{QStringLiteral("--show-object=%1").arg(number), path};
            if (number == 5 || number == 7) arguments << QStringLiteral("--filtered-stream-data");
            return test::runTool(QStringLiteral("qpdf"), arguments).output;
        };
        EXPECT_FALSE(show(original).isEmpty());
        EXPECT_EQ(show(pdf), show(original));
    }
}

// A file that readers open only by repairing it is rewritten whole: appending would leave the
// damaged part in every later revision.
TEST_F(AppendedSave, AFileThatNeedsRepairIsRewrittenAndThenOpensCleanly) {
    const QString pdf = document(QStringLiteral("qpdf-bad-xref.pdf"), QStringLiteral("bad.pdf"));
    const QByteArray original = readBytes(pdf);
    expectSucceeded(stamp(pdf), QStringLiteral("bad.pdf"));
    EXPECT_FALSE(readBytes(pdf).startsWith(original));
    expectReadersOpenWithoutRepair(pdf);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Potato")));
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("CLISTAMP")));
}

// A PDF/A claim is withdrawn from a stamped document, in either form XMP writes properties, and
// the metadata's producer follows the document information; the run says so.
TEST_F(AppendedSave, AStampedPdfaDocumentNoLongerClaimsConformance) {
    const char* const packets[] = {
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
        "pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>"
        "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
        "pdf:Producer=\"Typesetter 1.0\"/></rdf:RDF></x:xmpmeta>",
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"
        "<pdfaid:part>2</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>"
        "</rdf:Description><rdf:Description rdf:about=\"\" "
        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Producer>Typesetter 1.0</pdf:Producer>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>",
    };
    int n = 0;
    for (const char* packet : packets) {
        SCOPED_TRACE(packet);
        QJsonObject objects = test::taggedDocumentObjects();
        QJsonObject catalog = objects.value("obj:1 0 R").toObject().value("value").toObject();
        catalog.insert("/Metadata", "10 0 R");
        objects.insert("obj:1 0 R", QJsonObject{{"value", catalog}});
        objects.insert("obj:10 0 R",
                       test::jsonStream(packet, {{"/Type", "/Metadata"}, {"/Subtype", "/XML"}}));
        objects.insert("trailer",
                       QJsonObject{{"value", QJsonObject{{"/Root", "1 0 R"}, {"/Size", 11}}}});
        const QString name = QStringLiteral("pdfa-%1.pdf").arg(++n);
        const QString pdf = docsPath(name);
        ASSERT_TRUE(test::writePdfFromObjects(pdf, objects));
        const QByteArray original = readBytes(pdf);

        const test::CliResult r = stamp(pdf);
        expectSucceeded(r, name);
        EXPECT_TRUE(r.err.contains(name + QLatin1String(": it no longer claims PDF/A conformance")))
            << r.err.toStdString();
        expectAppendedTo(original, pdf);
        // The current revision's objects only, streams decoded.
        const QString current = dir.filePath(QStringLiteral("kept/current-") + name);
        ASSERT_TRUE(test::runTool(QStringLiteral("qpdf"),
                                  {QStringLiteral("--qdf"),
                                   QStringLiteral("--object-streams=disable"), pdf, current})
                        .ok());
        const QByteArray xmp = readBytes(current);
        EXPECT_FALSE(xmp.contains("pdfaid:part"));
        EXPECT_FALSE(xmp.contains("pdfaid:conformance"));
        EXPECT_TRUE(xmp.contains("Producer=\"Vellora") || xmp.contains("<pdf:Producer>Vellora"));
        EXPECT_FALSE(xmp.contains("Typesetter"));
        EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
    }
    // A document that claims nothing is not told about it.
    const QString plain =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("plain.pdf"));
    const test::CliResult r = stamp(plain);
    expectSucceeded(r, QStringLiteral("plain.pdf"));
    EXPECT_FALSE(r.err.contains(QLatin1String("PDF/A"))) << r.err.toStdString();
}

// Only the objects stamping is known to change are compared with the file and appended; a change
// anywhere else would be lost. Every kind of watermark, a link and shrunk pages (which move
// annotations) are stamped onto the file and onto a copy that is rewritten whole (its
// cross-reference table is malformed): every page must come out the same.
TEST_F(AppendedSave, AnAppendedSaveHoldsEveryChangeARewriteHolds) {
    for (const char* name : {"pysample-pdflatex-4-pages.pdf", "pysample-habibi-rotated.pdf",
                             "pysample-annotated_pdf.pdf", "pysample-libre-office-link.pdf",
                             "pysample-pdflatex-forms.pdf"}) {
        SCOPED_TRACE(name);
        const QString appended =
            document(QLatin1String(name), QStringLiteral("appended-") + QLatin1String(name));
        const QString rewritten =
            withMalformedCrossReference(QLatin1String(name), QStringLiteral("rewritten-") + name);
        const QByteArray original = readBytes(appended);
        const test::CliResult r = stampWithEveryKind(
            {QStringLiteral("--scale"), QStringLiteral("80"), appended, rewritten});
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        expectAppendedTo(original, appended);
        EXPECT_FALSE(readBytes(rewritten).contains("/Prev"))
            << "the malformed copy was appended to";
        EXPECT_TRUE(test::qpdfCheck(appended).ok())
            << test::qpdfCheck(appended).output.toStdString();

        const int pages = test::pdfPageCount(appended);
        ASSERT_EQ(pages, test::pdfPageCount(rewritten));
        EXPECT_EQ(test::annotationCount(appended), test::annotationCount(rewritten));
        EXPECT_GT(test::annotationCount(appended), test::annotationCount(corpusFile(name)));
        for (int page = 1; page <= pages; ++page) {
            const QImage a = test::pagePicture(test::PdfReader::Poppler, appended, page, 36);
            const QImage b = test::pagePicture(test::PdfReader::Poppler, rewritten, page, 36);
            ASSERT_FALSE(a.isNull());
            EXPECT_TRUE(a == b) << "page " << page << " differs";
        }
    }
}

// A protected document is appended to with its objects encrypted under its own key, by each
// method PDF has (RC4 40 and 128 bits, AES 128 and 256 bits): it opens with the same (empty) user
// password, and every page shows what the same stamp shows on the unprotected document.
TEST_F(AppendedSave, AProtectedDocumentIsAppendedToUnderItsOwnKey) {
    const QString source = corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    const QString plain =
        document(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("plain.pdf"));
    const QList<QStringList> methods = {
        {"40"}, {"128", "--use-aes=n"}, {"128", "--use-aes=y"}, {"256"}};
    QStringList protectedFiles;
    QList<QByteArray> originals;
    QStringList encryptions;
    for (const QStringList& method : methods) {
        const QString path = docsPath(QStringLiteral("protected-%1.pdf").arg(method.join("")));
        ASSERT_TRUE(test::runTool(QStringLiteral("qpdf"),
                                  QStringList{"--allow-weak-crypto", "--encrypt", "", "owner"} +
                                      method + QStringList{"--", source, path})
                        .ok());
        protectedFiles << path;
        originals << readBytes(path);
        encryptions << test::runTool(QStringLiteral("qpdf"), {"--show-encryption", path}).output;
    }
    const test::CliResult r = stampWithEveryKind(QStringList{plain} + protectedFiles);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    for (int i = 0; i < protectedFiles.size(); ++i) {
        const QString& pdf = protectedFiles[i];
        SCOPED_TRACE(pdf.toStdString());
        expectAppendedTo(originals[i], pdf);
        EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
        EXPECT_EQ(test::runTool(QStringLiteral("qpdf"), {"--show-encryption", pdf}).output,
                  encryptions[i]);
        // Strings too: the information the run set reads back.
        EXPECT_TRUE(test::runTool(QStringLiteral("pdfinfo"), {pdf}).output.contains("Vellora"));
        for (int page = 1; page <= 4; ++page) {
            for (test::PdfReader reader : {test::PdfReader::Poppler, test::PdfReader::MuPdf}) {
                const QImage expected = test::pagePicture(reader, plain, page, 36);
                ASSERT_FALSE(expected.isNull());
                EXPECT_TRUE(test::pagePicture(reader, pdf, page, 36) == expected)
                    << test::readerName(reader).toStdString() << " page " << page;
            }
        }
    }
}

// A certification (/DocMDP) permits at most form filling, signing and annotations, never new page
// content: a certified document is refused like one that must be rewritten, whatever its level.
TEST_F(AppendedSave, ACertifiedDocumentRefusesTheStamp) {
    for (int permission : {1, 2, 3}) {
        SCOPED_TRACE(permission);
        QJsonObject objects = test::taggedDocumentObjects();
        QJsonObject catalog = objects.value("obj:1 0 R").toObject().value("value").toObject();
        catalog.insert("/AcroForm", QJsonObject{{"/Fields", QJsonArray{"10 0 R"}}});
        catalog.insert("/Perms", QJsonObject{{"/DocMDP", "11 0 R"}});
        objects.insert("obj:1 0 R", QJsonObject{{"value", catalog}});
        objects.insert("obj:10 0 R", QJsonObject{{"value", QJsonObject{{"/FT", "/Sig"},
                                                                       {"/T", "u:Certification"},
                                                                       {"/V", "11 0 R"}}}});
        const QJsonObject reference{{"/TransformMethod", "/DocMDP"},
                                    {"/TransformParams", QJsonObject{{"/P", permission}}}};
        objects.insert("obj:11 0 R",
                       QJsonObject{{"value", QJsonObject{{"/Type", "/Sig"},
                                                         {"/Filter", "/Adobe.PPKLite"},
                                                         {"/Reference", QJsonArray{reference}}}}});
        objects.insert("trailer",
                       QJsonObject{{"value", QJsonObject{{"/Root", "1 0 R"}, {"/Size", 12}}}});
        const QString name = QStringLiteral("certified-%1.pdf").arg(permission);
        const QString pdf = docsPath(name);
        ASSERT_TRUE(test::writePdfFromObjects(pdf, objects));
        const QByteArray original = readBytes(pdf);

        const test::CliResult r = stamp(pdf);
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(kSignedDetail)) << r.out.toStdString();
        EXPECT_TRUE(readBytes(pdf) == original);
    }
    // Allowed to break it, the stamp is appended all the same.
    const QString pdf = docsPath(QStringLiteral("certified-1.pdf"));
    const QByteArray original = readBytes(pdf);
    expectSucceeded(stamp(pdf, {QStringLiteral("--break-signatures")}),
                    QStringLiteral("certified-1.pdf"));
    expectAppendedTo(original, pdf);
}

// `info` marks a signed file with a last field "Signed"; an unsigned one has none.
TEST_F(SignedSave, InfoMarksSignedFiles) {
    struct Case {
        QString name;
        QString path;
        bool isSigned;
    } const cases[] = {
        {"plain.pdf", document("pysample-minimal-document.pdf", "plain.pdf"), false},
        {"signed.pdf", signedDocument("pysample-minimal-document.pdf", "signed.pdf", 1), true},
        {"encrypted.pdf", signedDocument("qpdf-encrypted-with-images.pdf", "encrypted.pdf", 1),
         true},
        {"form.pdf", document("pysample-pdflatex-forms.pdf", "form.pdf"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const test::CliResult r = test::runCli({QStringLiteral("info"), c.path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList fields = r.out.trimmed().split(QLatin1Char('\t'));
        EXPECT_EQ(fields.first(), c.name);
        EXPECT_EQ(fields.size(), c.isSigned ? 4 : 3) << r.out.toStdString();
        EXPECT_EQ(fields.last() == QLatin1String("Signed"), c.isSigned) << r.out.toStdString();
    }
}

}  // namespace
}  // namespace vellora
