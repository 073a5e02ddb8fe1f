/*
 * Assembles the shape watermark dialog on top of WatermarkEditor, with name and shape type at the
 * top and four pages in tabs. The constructor loads the record into every page before binding the
 * pages and calling recordChanged. The type list drives applyType, which enables rotation only for
 * lines, fill only for rectangles and circles, and the radius only for rectangles. checkAndStore
 * checks the name, writes every page back into the record, and then checks links and range against
 * their tab indexes.
 */
#include "ui/editors/shape_watermark_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/form_rows.h"
#include "ui/editors/links_page.h"
#include "ui/editors/range_page.h"
#include "ui/editors/shape_colours_page.h"
#include "ui/editors/shape_position_page.h"

namespace vellora::ui {

namespace {

// These follow the addPage order below (Position 0, Colours 1, Range 2, Links 3), so reordering
// the pages means changing them.
constexpr int kRangeTab = 2;
constexpr int kLinksTab = 3;

// The order matches the items added to m_type, so the list index is the stored Type.
enum ShapeType { kLines = 0, kRectangle = 1, kCircle = 2 };

}  // namespace

ShapeWatermarkEditor::ShapeWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list,
                                           int editIndex, PreviewService* previews, QWidget* parent)
    : WatermarkEditor(kShapeKind, tr("Add Shape Watermark"), entry, list, editIndex, previews,
                      parent),
      m_name(new QLineEdit),
      m_type(new QComboBox),
      m_position(new ShapePositionPage),
      m_colours(new ShapeColoursPage),
      m_range(new RangePage(
          {tr("All Pages"),
           {tr("Example: 1,7,10-15,-1,-2"),
            tr("-1 stand for the last page,\n-2 stand for the penultimate page, and so on.")}})),
      m_links(new LinksPage({tr("-1 stand for the last page, -2 stand for penultimate"), false})) {
    setWritesThumbnail(true);
    m_type->addItems({tr("Lines"), tr("Rectangle"), tr("Circle")});
    auto* top = new QWidget;
    FormRows rows(top);
    rows.grid()->setContentsMargins(0, 0, 0, 0);
    rows.add(tr("Name:"), m_name);
    rows.add(tr("Shape Type:"), m_type);
    setTopArea(top);

    addPage(m_position, tr("Position and Effect"));
    addPage(m_colours, tr("Color and Lines"));
    addPage(m_range, tr("Range"));
    addPage(m_links, tr("Links"));

    SShapeWM& r = record();
    m_name->setText(r.Name);
    // An unknown stored type shows no selection, and applyType then disables rotation, fill and
    // radius.
    m_type->setCurrentIndex(r.Type >= kLines && r.Type <= kCircle ? r.Type : -1);
    m_position->load(r);
    m_colours->load(r);
    m_range->loadRecord(r);
    m_links->loadRecord(r);
    applyType();

    // Connected after loading, so the setCurrentIndex above does not run this handler or write the
    // record.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int type) {
        // A cleared selection (-1) leaves the record's Type unchanged.
        if (type >= 0) record().Type = type;
        applyType();
        recordChanged();
    });
    bindPage(m_position, r);
    bindPage(m_colours, r);
    bindPage(m_range, r);
    bindPage(m_links, r);
    recordChanged();
}

SShapeWM& ShapeWatermarkEditor::record() {
    return *entry().pShape();
}

void ShapeWatermarkEditor::applyType() {
    const int type = m_type->currentIndex();
    m_position->setRotationEnabled(type == kLines);
    m_colours->setFillEnabled(type == kRectangle || type == kCircle);
    m_colours->setRadiusEnabled(type == kRectangle);
}

bool ShapeWatermarkEditor::checkAndStore() {
    if (!checkName(m_name)) return false;
    SShapeWM& r = record();
    // As in the type handler, no selection keeps the stored Type.
    if (m_type->currentIndex() >= 0) r.Type = m_type->currentIndex();
    m_position->store(r);
    m_colours->store(r);
    m_range->store(r);
    m_links->store(r);
    entry().setName(m_name->text().trimmed());
    // The checks read the values just stored, so the record is already updated even when this
    // returns false.
    return checkLinkAndRange(linkOf(r), m_links, kLinksTab, pageSelectionOf(r), m_range, kRangeTab);
}

}  // namespace vellora::ui
