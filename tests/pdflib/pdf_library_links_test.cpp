/*
 * Tests the link annotations that PdfLibrary adds to pages: web links, links to a page of this
 * document, and links to a page of another file. A fixture loads three 400 by 300 pages, the
 * second turned a quarter. Each test adds links to the selected page, then savedAnnotations saves,
 * checks and re-reads the file and returns that page's /Annots entries for inspection. Box
 * arguments give the top-left corner with y measured upward, then width and height.
 */
#include "pdf_test_fixtures.h"
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vellora {
namespace {

// Turns a JSON array into doubles so /Rect, /Border and /C compare as vectors; a non-array gives
// an empty vector.
std::vector<double> numbers(const QJsonValue& value) {
    std::vector<double> result;
    for (const QJsonValue& item : value.toArray()) result.push_back(item.toDouble());
    return result;
}

class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Page 2 is turned a quarter: 300 wide and 400 high as shown.
        ASSERT_TRUE(test::writeFixturePdf(m_dir.filePath("in.pdf"),
                                          {{400, 300}, {400, 300, 90}, {400, 300}}));
        ASSERT_EQ(m_lib.LoadFromFile(m_dir.filePath("in.pdf")), 1);
    }

    // The annotations of a page of the saved file.
    QList<QJsonObject> savedAnnotations(int page) {
        // The re-read objects stay in m_objects so tests can compare destinations against pageIds.
        EXPECT_EQ(m_lib.SaveToFile(m_dir.filePath("out.pdf")), 1);
        EXPECT_TRUE(test::qpdfCheck(m_dir.filePath("out.pdf")).ok());
        m_objects = test::readPdfObjects(m_dir.filePath("out.pdf"));
        QList<QJsonObject> result;
        const QJsonValue annots =
            m_objects.resolve(m_objects.pageDictionary(page).value("/Annots"));
        for (const QJsonValue& annot : annots.toArray()) {
            result << m_objects.resolve(annot).toObject();
        }
        return result;
    }

    QTemporaryDir m_dir;
    PdfLibrary m_lib;
    test::PdfObjects m_objects;
};

TEST_F(LinkTest, WebLinkCoversTheBoxWithOrWithoutBorder) {
    ASSERT_EQ(m_lib.SelectPage(1), 1);
    m_lib.SetLineColor(0, 0, 1);
    ASSERT_EQ(m_lib.AddLinkToWeb(50, 250, 100, 20, QStringLiteral("https://example.org/a?b=1"), 1),
              1);
    ASSERT_EQ(m_lib.AddLinkToWeb(10, 40, 30, 30, QStringLiteral("https://example.org/plain"), 0),
              1);
    const QList<QJsonObject> annots = savedAnnotations(1);
    ASSERT_EQ(annots.size(), 2);
    EXPECT_EQ(annots[0].value("/Subtype").toString(), QStringLiteral("/Link"));
    // Top-left (50, 250), 100 wide, 20 high gives the rectangle 50, 230, 150, 250, with its bottom
    // at 250 minus 20.
    EXPECT_EQ(numbers(annots[0].value("/Rect")), (std::vector<double>{50, 230, 150, 250}));
    const QJsonObject action = annots[0].value("/A").toObject();
    EXPECT_EQ(action.value("/S").toString(), QStringLiteral("/URI"));
    EXPECT_EQ(action.value("/URI").toString(), QStringLiteral("u:https://example.org/a?b=1"));
    // A border flag of 1 gives a width-1 border in the current line colour; the 0 link gets a
    // zero-width border. Its top-left (10, 40) with size 30 gives 10, 10, 40, 40.
    EXPECT_EQ(numbers(annots[0].value("/Border")), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(numbers(annots[0].value("/C")), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(numbers(annots[1].value("/Border")), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(numbers(annots[1].value("/Rect")), (std::vector<double>{10, 10, 40, 40}));
}

TEST_F(LinkTest, PageLinkPointsAtThePageOfThisDocument) {
    ASSERT_EQ(m_lib.SelectPage(1), 1);
    ASSERT_EQ(m_lib.AddLinkToPage(0, 300, 50, 50, 3, 300, 0), 1);
    // The document has only three pages, so page 4 is refused.
    EXPECT_EQ(m_lib.AddLinkToPage(0, 300, 50, 50, 4, 300, 0), 0);
    const QList<QJsonObject> annots = savedAnnotations(1);
    ASSERT_EQ(annots.size(), 1);
    const QJsonArray dest = annots[0].value("/Dest").toArray();
    ASSERT_EQ(dest.size(), 5);
    // The destination names the third page's object; pageIds is indexed from 0.
    EXPECT_EQ(dest.at(0).toString(), m_objects.pageIds.value(2));
    EXPECT_EQ(dest.at(1).toString(), QStringLiteral("/XYZ"));
    // The array is page, /XYZ, left, top, zoom, and top carries the requested 300.
    EXPECT_DOUBLE_EQ(dest.at(3).toDouble(), 300);
}

TEST_F(LinkTest, FileLinkOpensThePageOfTheOtherDocument) {
    ASSERT_EQ(m_lib.SelectPage(3), 1);
    ASSERT_EQ(
        m_lib.AddLinkToFile(20, 100, 60, 30, QStringLiteral("/data/other file.pdf"), 4, 792, 1, 0),
        1);
    const QList<QJsonObject> annots = savedAnnotations(3);
    ASSERT_EQ(annots.size(), 1);
    const QJsonObject action = annots[0].value("/A").toObject();
    EXPECT_EQ(action.value("/S").toString(), QStringLiteral("/GoToR"));
    EXPECT_EQ(action.value("/F").toObject().value("/F").toString(),
              QStringLiteral("u:/data/other file.pdf"));
    // Page 4 was asked for, and remote destinations count pages from 0.
    EXPECT_EQ(action.value("/D").toArray().at(0).toInt(), 3);  // pages counted from 0 there
    EXPECT_TRUE(action.value("/NewWindow").toBool());
}

TEST_F(LinkTest, LinkOnATurnedPageCoversTheBoxAsShown) {
    ASSERT_EQ(m_lib.SelectPage(2), 1);
    ASSERT_DOUBLE_EQ(m_lib.PageWidth(), 300);
    // Near the shown top-left corner: x 10..60, y 370..390.
    ASSERT_EQ(m_lib.AddLinkToWeb(10, 390, 50, 20, QStringLiteral("https://example.org"), 0), 1);
    const QList<QJsonObject> annots = savedAnnotations(2);
    ASSERT_EQ(annots.size(), 1);
    // Turned back into the unturned page: x = 400 - y, y = x.
    EXPECT_EQ(numbers(annots[0].value("/Rect")), (std::vector<double>{10, 10, 30, 60}));
}

}  // namespace
}  // namespace vellora
