/*
 * Checks pure naming and geometry helpers against exact expected values: save-as targets for one
 * or several documents, backup paths, standard and installed font names, and link page targets and
 * link box clipping.
 */
#include <gtest/gtest.h>

#include "engine/output_names.h"
#include "engine/standard_fonts.h"
#include "engine/watermark_link.h"

namespace vellora {
namespace {

TEST(SaveAsNames, OneDocumentSeveralAndNameClashes) {
    const QStringList one{QStringLiteral("a.pdf")};
    EXPECT_EQ(saveAsTarget("/out/marked.pdf", one, 0), "/out/marked.pdf");
    // The extension's case is kept; a missing extension or one other than .pdf gets ".pdf" added.
    EXPECT_EQ(saveAsTarget("/out/marked.PDF", one, 0), "/out/marked.PDF");
    EXPECT_EQ(saveAsTarget("/out/marked", one, 0), "/out/marked.pdf");
    EXPECT_EQ(saveAsTarget("/out/marked.txt", one, 0), "/out/marked.txt.pdf");

    const QStringList two{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")};
    // With more than one document, the source's base name goes in parentheses before the
    // extension.
    EXPECT_EQ(saveAsTarget("/out/marked.pdf", two, 0), "/out/marked(a).pdf");
    EXPECT_EQ(saveAsTarget("/out/marked.pdf", two, 1), "/out/marked(b).pdf");

    const QStringList same{QStringLiteral("a.pdf"), QStringLiteral("a.pdf"),
                           QStringLiteral("b.pdf")};
    // Base names that clash take their list index as well; b is unique and stays plain.
    EXPECT_EQ(saveAsTarget("/out/m.pdf", same, 0), "/out/m(a0).pdf");
    EXPECT_EQ(saveAsTarget("/out/m.pdf", same, 1), "/out/m(a1).pdf");
    EXPECT_EQ(saveAsTarget("/out/m.pdf", same, 2), "/out/m(b).pdf");

    const QStringList inside{QStringLiteral("a.pdf"), QStringLiteral("xa.pdf")};
    EXPECT_EQ(saveAsTarget("/out/m.pdf", inside, 0), "/out/m(a).pdf");
    // "a" lies inside "xa", so "xa" counts as a clash and takes its index 1, while "a" stays
    // plain.
    EXPECT_EQ(saveAsTarget("/out/m.pdf", inside, 1), "/out/m(xa1).pdf");
    // A dot in a folder name is not the extension's.
    EXPECT_EQ(saveAsTarget("/out.d/m", two, 0), "/out.d/m(a).pdf");

    // When the flag is true, the number is added in parentheses; when it is false the source name
    // is used as it is.
    EXPECT_EQ(saveAsFolderTarget("/out", "a.pdf", 1, true), "/out/a(1).pdf");
    EXPECT_EQ(saveAsFolderTarget("/out", "b.pdf", 2, false), "/out/b.pdf");
}

TEST(BackupNames, BesideTheFileOrInAFolder) {
    EXPECT_EQ(backupBesidePath("/x/a.pdf"), "/x/a.BAK.pdf");
    EXPECT_EQ(backupBesidePath("/x/report.PDF"), "/x/report.BAK.PDF");
    // With no extension, ".BAK" goes at the end; the dot in the folder name is ignored.
    EXPECT_EQ(backupBesidePath("/x.pdf.d/notes"), "/x.pdf.d/notes.BAK");
    EXPECT_EQ(backupInFolderPath("/backups", "a.pdf"), "/backups/a.pdf");
}

TEST(FontNames, StandardNumbersAndStyleSuffixes) {
    EXPECT_EQ(standardFontNumber("Courier"), 0);
    EXPECT_EQ(standardFontNumber("HelveticaBold"), 5);
    EXPECT_EQ(standardFontNumber("ZapfDingbats"), 13);
    // Only the run-together spelling is known; the hyphenated one gives -1.
    EXPECT_EQ(standardFontNumber("Helvetica-Bold"), -1);
    EXPECT_EQ(installedFontName("Arial", true, true), "Arial [BoldItalic] {1252}");
    EXPECT_EQ(installedFontName("Arial", false, false), "Arial {1252}");
    // The leading space is trimmed and only the bold tag is added.
    EXPECT_EQ(subsetFontName(" DejaVu Sans", true, false), "DejaVu Sans [Bold]");
}

TEST(LinkRules, TargetsAndClipping) {
    LinkFields link;
    link.LinkPage = -1;
    EXPECT_EQ(samePdfLinkTarget(link, 3, 10), 10);
    link.LinkPageCBSel = 1;  // previous page
    // Previous from page 1 stays at 1 and next from page 10 of 10 stays at 10, so targets are
    // clamped to the document.
    EXPECT_EQ(samePdfLinkTarget(link, 1, 10), 1);
    link.LinkPageCBSel = 0;  // next page
    EXPECT_EQ(samePdfLinkTarget(link, 10, 10), 10);
    link.LinkPageCBSel = 2;
    EXPECT_EQ(samePdfLinkTarget(link, 4, 10), 10);
    // -1 gives the last page, 0 gives page 1, and 99 is clamped to 30.
    EXPECT_EQ(otherPdfLinkTarget(-1, 30), 30);
    EXPECT_EQ(otherPdfLinkTarget(0, 30), 1);
    EXPECT_EQ(otherPdfLinkTarget(99, 30), 30);

    const PageSize page{600, 800};
    // The box runs from 550 to 650 across a page 600 wide, so its width is cut to 50.
    const auto right = clipLinkBox({550, 400, 100, 50}, page);
    ASSERT_TRUE(right);
    EXPECT_DOUBLE_EQ(right->width, 50);
    // The left edge moves from -20 to 0, leaving width 80; the top is 850 and the box reaches down
    // to 750, so cutting it at 800 leaves height 50.
    const auto high = clipLinkBox({-20, 850, 100, 100}, page);
    ASSERT_TRUE(high);
    EXPECT_DOUBLE_EQ(high->left, 0);
    EXPECT_DOUBLE_EQ(high->width, 80);
    EXPECT_DOUBLE_EQ(high->top, 800);
    EXPECT_DOUBLE_EQ(high->height, 50);
    // Boxes entirely off the page, starting right of 600 or with a top below 0, give no box.
    EXPECT_FALSE(clipLinkBox({700, 400, 10, 10}, page));
    EXPECT_FALSE(clipLinkBox({10, -5, 10, 10}, page));
}

}  // namespace
}  // namespace vellora
