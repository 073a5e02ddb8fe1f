/*
 * Stamps corpus PDFs and a generated tagged document through the batch runner, then takes the
 * watermarks off again and compares the result with the untouched source. The comparison covers
 * poppler renderings, annotation and resource counts read with qpdf, optional content, structure
 * trees and qpdf's own check. The fixture copies each source into a temporary folder and runs
 * single-document batches without backups; removal can be limited to named watermarks. Every test
 * skips when qpdf, pdftoppm or pdftotext is not installed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "engine/run_texts.h"
#include "engine_test_documents.h"
#include "support/page_pictures.h"
#include "support/pdf_render_check.h"
#include "support/picture_comparison.h"
#include "support/qpdf_json_files.h"
#include "support/tagged_document.h"
#include "support/test_paths.h"
#include "support/test_signer.h"

// Every watermark knows it is one: marked as a watermark artifact in the watermark layer, it can
// be taken off again, by name, after other programs rewrote the file, and replaced by itself.
namespace vellora {
namespace {

using test::corpusFile;

// Pages as poppler draws them, at a resolution that keeps every page's own shape.
QImage picture(const QString& pdf, int page) {
    return test::pagePicture(test::PdfReader::Poppler, pdf, page, 30);
}

// What a page holds besides its content: annotations and resources by category.
struct PageInventory {
    // Counted from the page's own /Annots entry; a missing entry or one that is not an array
    // counts as zero.
    int annotations = 0;
    // Maps a category such as "/Font" to the number of keys in that category's dictionary; only
    // categories with at least one key are stored, so the defaulted == treats a missing category
    // and an empty one alike.
    std::map<std::string, int> resources;
    bool operator==(const PageInventory&) const = default;
};

std::vector<PageInventory> inventory(const QString& path) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    std::vector<PageInventory> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        PageInventory p;
        QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
        p.annotations = annots.isArray() ? annots.getArrayNItems() : 0;
        // getAttribute searches up the page tree, so resources inherited from a parent Pages node
        // are counted too.
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        for (const char* category : {"/Font", "/XObject", "/ExtGState", "/Properties",
                                     "/ColorSpace", "/Pattern", "/Shading"}) {
            QPDFObjectHandle group =
                resources.isDictionary() ? resources.getKey(category) : QPDFObjectHandle();
            // An empty category holds as many resources as a missing one.
            const int count = group.isDictionary() ? int(group.getKeys().size()) : 0;
            if (count > 0) p.resources[category] = count;
        }
        pages.push_back(p);
    }
    return pages;
}

// Page n's content streams, joined.
std::string pageContent(const QString& path, int page) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    Pl_Buffer buffer("content");
    // page is 1-based, and at() throws past the last page; pipeContents joins all of the page's
    // content streams into the buffer.
    QPDFPageDocumentHelper(pdf).getAllPages().at(page - 1).pipeContents(&buffer);
    // The Buffer returned by getBuffer belongs to the caller, so unique_ptr frees it.
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Each search restarts one character past the last match, so overlapping matches count: "aa"
    // in "aaa" gives 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool hasOptionalContent(const QString& path) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    // Optional content is judged only by an /OCProperties key in the document catalog.
    return pdf.getRoot().hasKey("/OCProperties");
}

// Lets gtest print inventories when EXPECT_EQ on two vectors of them fails.
std::ostream& operator<<(std::ostream& os, const PageInventory& p) {
    os << "{annotations " << p.annotations;
    for (const auto& [category, count] : p.resources) os << ", " << category << " " << count;
    return os << "}";
}

// Every page of `after` looks as the same page of `before` (poppler).
void expectSamePages(const QString& before, const QString& after) {
    const int pages = test::pdfPageCount(before);
    ASSERT_GT(pages, 0);
    ASSERT_EQ(test::pdfPageCount(after), pages);
    for (int page = 1; page <= pages; ++page) {
        const QImage was = picture(before, page);
        const QImage is = picture(after, page);
        ASSERT_FALSE(is.isNull()) << "page " << page << " does not draw";
        const test::PictureMismatch m = test::comparePictures(was, is, 2, 0);
        // A page passes when its mismatch share stays under 0.0005; pageOneChanged needs more than
        // 0.001 before it counts a stamp as shown.
        EXPECT_LT(m.share, 0.0005) << "page " << page << ": " << m.describe().toStdString();
    }
}

bool pageOneChanged(const QString& before, const QString& after) {
    return test::comparePictures(picture(before, 1), picture(after, 1), 2, 0).share > 0.001;
}

class WatermarkRemoval : public ::testing::Test {
  protected:
    void SetUp() override {
        const QStringList missing = test::missingTools(
            {QStringLiteral("qpdf"), QStringLiteral("pdftoppm"), QStringLiteral("pdftotext")});
        if (!missing.isEmpty())
            GTEST_SKIP() << "not installed: " << missing.join(' ').toStdString();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString copyOf(const QString& source, const QString& name) const {
        const QString target = path(name);
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        // Owner read and write is set so the batch can rewrite the copy whatever permissions the
        // source carried.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    // Builds the tagged document on the first call; later calls in the same test reuse the file.
    QString tagged() const {
        const QString pdf = path(QStringLiteral("tagged.pdf"));
        if (!QFile::exists(pdf)) {
            EXPECT_TRUE(test::writePdfFromObjects(pdf, test::taggedDocumentObjects()));
        }
        return pdf;
    }

    // All five kinds: a text with a web link, a date behind the content, a picture, a page of
    // another PDF, a shape with a link to the last page.
    CWatermarkList everyKind() const {
        CWatermarkData text = test::textWatermark(QStringLiteral("REMOVABLE"), 0);
        text.setName(QStringLiteral("Text"));
        text.pText()->AppLink = 1;
        text.pText()->LinkSel = 0;
        text.pText()->LinkWeb = QStringLiteral("https://example.org/");
        CWatermarkData date = test::dateTimeWatermark(QStringLiteral("DATED"), 6);
        date.setName(QStringLiteral("Date"));
        CWatermarkData image =
            test::imageWatermark(corpusFile(QStringLiteral("pysample-smile.png")), 60, 60, 4);
        image.setName(QStringLiteral("Image"));
        image.pImage()->AsBK = 1;
        CWatermarkData page = test::pdfPageWatermark(
            corpusFile(QStringLiteral("pysample-minimal-document.pdf")), {1});
        page.setName(QStringLiteral("Page"));
        page.pPDF()->EffOpacity = 50;
        CWatermarkData shape = test::shapeWatermark(1, 50, 50, 8);
        shape.setName(QStringLiteral("Shape"));
        shape.pShape()->AppLink = 1;
        shape.pShape()->LinkSel = 1;
        shape.pShape()->LinkPage = -1;
        return {text, date, image, page, shape};
    }

    // Runs one document as a batch of one; when no result comes back, a default DocumentResult is
    // returned so the caller's checks fail instead of reading past the end.
    DocumentResult run(const QString& pdf, const CWatermarkList& watermarks, RunParameters p) {
        CPDFDocmentsList docs{test::documentRecord(pdf)};
        std::vector<DocumentResult> results;
        test::runBatch(docs, watermarks, p, &results);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? DocumentResult{} : results.front();
    }

    // Stamps without backups; replace is passed as replaceSameName, the switch the date test turns
    // on and off.
    void stamp(const QString& pdf, const CWatermarkList& watermarks, bool replace = false) {
        RunParameters p = test::noBackup();
        p.replaceSameName = replace;
        const DocumentResult r = run(pdf, watermarks, p);
        ASSERT_EQ(r.outcome, DocumentOutcome::Succeeded) << r.detail.toStdString();
    }

    // An empty only list removes every watermark; otherwise only watermarks with those names are
    // removed.
    DocumentResult remove(const QString& pdf, const QStringList& only = {}) {
        RunParameters p = test::noBackup();
        p.mode = RunMode::RemoveWatermarks;
        p.removeOnly = only;
        return run(pdf, {}, p);
    }

    // The note must be kRemoved as well, which excludes the NothingToRemove outcome.
    void expectRemoved(const QString& pdf, const QStringList& only = {}) {
        const DocumentResult r = remove(pdf, only);
        EXPECT_EQ(r.outcome, DocumentOutcome::Succeeded) << r.detail.toStdString();
        EXPECT_EQ(r.note, runtext::kRemoved);
    }

    QTemporaryDir dir;
};

// Stamped with each kind alone and with all five, then taken off: every page looks as before,
// with the annotations and resources it had, the layers gone, and the file sound.
TEST_F(WatermarkRemoval, EachKindAndAllTogetherComeOffEveryProducersPages) {
    // The empty name stands for the generated tagged document, so each corpus file and the tagged
    // one are tried.
    const QStringList documents{QStringLiteral("pysample-pdflatex-4-pages.pdf"),
                                QStringLiteral("pysample-002-trivial-libre-office-writer.pdf"),
                                QStringLiteral("pysample-habibi-rotated.pdf"),
                                QStringLiteral("pysample-pdflatex-forms.pdf"), QString()};
    const CWatermarkList all = everyKind();
    // Five sets with one kind each, then one with all five: 30 stamped copies in all, numbered by
    // n so none reuses an earlier file.
    std::vector<CWatermarkList> sets;
    for (const CWatermarkData& w : all) sets.push_back({w});
    sets.push_back(all);
    int n = 0;
    for (const QString& document : documents) {
        const QString original = document.isEmpty() ? tagged() : corpusFile(document);
        for (const CWatermarkList& set : sets) {
            SCOPED_TRACE((document.isEmpty() ? QStringLiteral("tagged") : document).toStdString() +
                         " with " + (set.size() > 1 ? "all" : set.front().WMName.toStdString()));
            const QString pdf = copyOf(original, QStringLiteral("doc%1.pdf").arg(++n));
            stamp(pdf, set);
            // A stamp that never drew would make the later same-page check prove nothing, so the
            // page must first look different.
            ASSERT_TRUE(pageOneChanged(original, pdf)) << "the stamp does not show";
            ASSERT_TRUE(hasOptionalContent(pdf));
            expectRemoved(pdf);
            expectSamePages(original, pdf);
            EXPECT_EQ(inventory(pdf), inventory(original));
            EXPECT_FALSE(hasOptionalContent(pdf));
            EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
        }
    }
}

// Other programs rewrite files: qpdf merges a page's content streams into one, MuPDF writes the
// whole file anew. The marks travel with the drawing, so removal still finds exactly it.
TEST_F(WatermarkRemoval, MarksSurviveOtherProgramsRewritingTheFile) {
    const QString original = corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    const QString stamped = copyOf(original, QStringLiteral("stamped.pdf"));
    stamp(stamped, everyKind());
    // Each command is the program, its options and the stamped input; the output path is appended
    // after the program is taken off the front.
    const QList<QStringList> rewrites{
        {QStringLiteral("qpdf"), QStringLiteral("--coalesce-contents"), stamped},
        {QStringLiteral("mutool"), QStringLiteral("clean"), QStringLiteral("-gg"), stamped},
    };
    int n = 0;
    for (QStringList rewrite : rewrites) {
        SCOPED_TRACE(rewrite.join(' ').toStdString());
        const QString program = rewrite.takeFirst();
        // A missing rewriting tool skips only that rewrite.
        if (!test::missingTools({program}).isEmpty()) continue;
        const QString pdf = path(QStringLiteral("rewritten%1.pdf").arg(++n));
        rewrite.append(pdf);
        const test::ToolResult made = test::runTool(program, rewrite);
        ASSERT_TRUE(QFile::exists(pdf)) << made.errors.toStdString();
        expectRemoved(pdf);
        expectSamePages(original, pdf);
        EXPECT_EQ(inventory(pdf), inventory(original));
        EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
    }
}

// Only the named watermarks go; the others stay, in their layer.
TEST_F(WatermarkRemoval, OnlyTheNamedWatermarksComeOff) {
    const QString original = corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    const QString pdf = copyOf(original, QStringLiteral("some.pdf"));
    const CWatermarkList all = everyKind();
    // shapeOnly is the reference: a copy stamped with the shape alone, the fifth entry of
    // everyKind.
    const QString shapeOnly = copyOf(original, QStringLiteral("shape-only.pdf"));
    stamp(shapeOnly, {all.at(4)});
    stamp(pdf, all);
    expectRemoved(pdf, {QStringLiteral("Text"), QStringLiteral("Date"), QStringLiteral("Image"),
                        QStringLiteral("Page")});
    expectSamePages(shapeOnly, pdf);
    EXPECT_EQ(test::annotationCount(pdf), test::annotationCount(shapeOnly));
    // The shape is still on the page, so optional content must remain.
    EXPECT_TRUE(hasOptionalContent(pdf));
    // Text is already gone, so a second removal of it finds nothing and reports NothingToRemove
    // with its own note.
    const DocumentResult none = remove(pdf, {QStringLiteral("Text")});
    EXPECT_EQ(none.outcome, DocumentOutcome::NothingToRemove);
    EXPECT_EQ(none.note, runtext::kNothingToRemove);
}

// A date stamped again replaces itself when asked to; otherwise it stacks, as it always did.
// (Counted in the content: text extraction merges text drawn twice on the same spot.)
TEST_F(WatermarkRemoval, ReplacingLeavesOneDateAndStackingTwo) {
    CWatermarkData date = test::dateTimeWatermark(QStringLiteral("STAMPEDON"), 6);
    date.setName(QStringLiteral("Print date"));
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replace" : "stack");
        const QString pdf = copyOf(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")),
                                   QStringLiteral("dated-%1.pdf").arg(replace));
        stamp(pdf, {date}, replace);
        stamp(pdf, {date}, replace);
        for (int page = 1; page <= 4; ++page) {
            // Each of the four pages holds the date once when replacing and twice when stacking.
            EXPECT_EQ(occurrences(pageContent(pdf, page), "(STAMPEDON)"), replace ? 1 : 2)
                << "page " << page;
        }
    }
}

// Everything a watermark paints on a tagged page is an artifact, so assistive tools skip it;
// the structure tree stays the document's. Removal takes only what Vellora marked: the
// document's own text of the same words stays, and so does another program's watermark.
TEST_F(WatermarkRemoval, TaggedPageStaysValidAndOnlyMarkedContentGoes) {
    QJsonObject objects = test::taggedDocumentObjects();
    // Object 4 becomes a page content with the paragraph as marked content MCID 0 and a watermark
    // artifact drawn by another program.
    objects.insert("obj:4 0 R",
                   test::jsonStream("/P <</MCID 0>> BDC BT /F1 24 Tf 40 240 Td (Tagged text) Tj "
                                    "ET EMC\n/Artifact <</Type /Pagination /Subtype /Watermark>> "
                                    "BDC BT /F1 10 Tf 40 20 Td (OTHERTOOL) Tj ET EMC\n"));
    const QString original = path(QStringLiteral("tagged-original.pdf"));
    ASSERT_TRUE(test::writePdfFromObjects(original, objects));
    const QString pdf = copyOf(original, QStringLiteral("tagged-stamped.pdf"));
    CWatermarkList marks = everyKind();
    // A watermark with exactly the paragraph's words shows that removal goes by the marks and not
    // by the text: after stamping the words appear twice, after removal once.
    CWatermarkData sameWords = test::textWatermark(QStringLiteral("Tagged text"), 2);
    sameWords.setName(QStringLiteral("Tagged text"));
    marks.append(sameWords);
    // Expands the whole tree under /StructTreeRoot, so any change anywhere in the structure shows
    // up in the comparison.
    const auto structure = [](const QString& file) {
        const test::PdfObjects o = test::readPdfObjects(file);
        return o.expanded(o.catalog().value("/StructTreeRoot"));
    };
    stamp(pdf, marks);
    EXPECT_EQ(structure(pdf), structure(original));
    EXPECT_EQ(test::pdfText(pdf).count(QStringLiteral("Tagged text")), 2);

    // Every painting operator lies in the paragraph's sequence or in a watermark artifact.
    struct Painting : QPDFObjectHandle::ParserCallbacks {
        // One entry per open marked-content sequence; outside counts painting operators that no
        // watermark or structure sequence encloses.
        std::vector<std::string> open;  // "/P" for structure, "watermark", or another tag
        int outside = 0;
        int painted = 0;
        QPDFObjectHandle lastTag, lastProperties;
        void handleObject(QPDFObjectHandle o) override {
            if (!o.isOperator()) {
                // Operands shift through the two slots, so when BDC arrives lastTag holds its tag
                // and lastProperties its property dictionary.
                lastTag = lastProperties;
                lastProperties = o;
                return;
            }
            // BDC with a /Watermark artifact opens a watermark sequence, one with an /MCID opens
            // structure, and anything else, as well as BMC, opens "other". An EMC with nothing
            // open is ignored.
            const std::string op = o.getOperatorValue();
            if (op == "BDC") {
                const bool watermark =
                    lastTag.isName() && lastTag.getName() == "/Artifact" &&
                    lastProperties.isDictionary() &&
                    lastProperties.getKey("/Subtype").isNameAndEquals("/Watermark");
                const bool structure =
                    lastProperties.isDictionary() && lastProperties.hasKey("/MCID");
                open.push_back(watermark ? "watermark" : structure ? "/P" : "other");
            } else if (op == "BMC") {
                open.push_back("other");
            } else if (op == "EMC" && !open.empty()) {
                open.pop_back();
            } else if (op == "Tj" || op == "TJ" || op == "Do" || op == "f" || op == "S" ||
                       op == "B" || op == "b" || op == "f*" || op == "sh" || op == "EI") {
                ++painted;
                // An operator is covered when any enclosing sequence, however deep, is a watermark
                // or structure one; sequences marked "other" alone do not cover it.
                const bool covered = std::find_if(open.begin(), open.end(), [](const auto& t) {
                                         return t != "other";
                                     }) != open.end();
                if (!covered) ++outside;
            }
            // Cleared after every operator, so operands of an earlier operator never reach a later
            // BDC.
            lastTag = lastProperties = QPDFObjectHandle();
        }
        void handleEOF() override {}
    } painting;
    QPDF stamped;
    stamped.processFile(pdf.toLocal8Bit().constData());
    // Only the first page is parsed; the generated tagged document's content is on that page.
    QPDFPageDocumentHelper(stamped).getAllPages().front().parseContents(&painting);
    // painted must exceed 6, so a parse that found no painting cannot pass with outside at zero.
    EXPECT_GT(painting.painted, 6);
    EXPECT_EQ(painting.outside, 0);

    expectRemoved(pdf);
    expectSamePages(original, pdf);
    EXPECT_EQ(structure(pdf), structure(original));
    EXPECT_EQ(test::pdfText(pdf).count(QStringLiteral("Tagged text")), 1);
    EXPECT_EQ(test::pdfText(pdf).count(QStringLiteral("OTHERTOOL")), 1);
}

// Taking watermarks off a signed document appends too: its signature stays valid.
TEST_F(WatermarkRemoval, ASignedDocumentKeepsItsSignature) {
    if (!test::TestSigner::missingTools().isEmpty()) GTEST_SKIP() << "no signing tools";
    test::TestSigner signer;
    ASSERT_TRUE(signer.isReady()) << signer.errorText().toStdString();
    const QString pdf = path(QStringLiteral("signed.pdf"));
    ASSERT_TRUE(signer.sign(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), pdf))
        << signer.errorText().toStdString();
    // The signed file is kept before stamping, so after removal the pages must look as they did
    // when signed.
    const QString signedCopy = copyOf(pdf, QStringLiteral("signed-copy.pdf"));
    stamp(pdf, everyKind());
    expectRemoved(pdf);
    const QList<test::SignatureVerdict> verdicts = signer.verdicts(pdf);
    // Exactly one signature must be found, and it must still be valid.
    ASSERT_EQ(verdicts.size(), 1);
    EXPECT_TRUE(verdicts.front().isValid()) << verdicts.front().validation.toStdString();
    expectSamePages(signedCopy, pdf);
}

}  // namespace
}  // namespace vellora
