/*
 * Builds the image watermark editor: a name and picture path above the General, Effect, Range and
 * Links pages, which load from and bind to the entry's SImageWM record. Choosing a picture checks
 * its extension, then asks stampablePictureSize for its pixel size. It then either records the
 * path and size or clears them with a warning. checkAndStore checks the name and path, has every
 * page store into the record, and sets the entry's name. It ends with the link and range check,
 * given the tab of each page.
 */
#include "ui/editors/image_watermark_editor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pdflib/picture_reading.h"
#include "ui/common/message_boxes.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/read_only_path_edit.h"
#include "ui/editors/image_effect_page.h"
#include "ui/editors/links_page.h"
#include "ui/editors/range_page.h"
#include "ui/editors/sized_placement.h"

namespace vellora::ui {

namespace {

// Tab indexes follow the addPage order below (General 0, Effect 1, Range 2, Links 3); moving a
// page means changing these.
constexpr int kRangeTab = 2;
constexpr int kLinksTab = 3;

// The file kinds a picture may have; ".tif" and ".tiff" are offered by the file dialog but
// refused.
bool isPictureFile(const QString& path) {
    // The text after the last dot, lowered: "a.PNG" gives "png". With no dot, lastIndexOf gives -1
    // and mid(0) is the whole path, hence the contains check below.
    const QString extension = path.mid(path.lastIndexOf(u'.') + 1).toLower();
    static const QStringList accepted = {"jpg", "jpeg", "jpe", "gif", "bmp", "png"};
    return path.contains(u'.') && accepted.contains(extension);
}

}  // namespace

ImageWatermarkEditor::ImageWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list,
                                           int editIndex, PreviewService* previews, QWidget* parent)
    : WatermarkEditor(kImageKind, tr("Add Image Watermark"), entry, list, editIndex, previews,
                      parent),
      m_name(new QLineEdit),
      m_image(new ReadOnlyPathEdit),
      m_browse(new QPushButton(tr("Browse..."))),
      m_general(new SizedPlacement(tr("Metric units"))),
      m_effect(new ImageEffectPage),
      m_range(new RangePage({tr("All Pages"), {tr("Example: 1,2,3-5,-1")}})),
      m_links(new LinksPage({tr("-1 stand for the last page, -2 stand for penultimate"), true})) {
    auto* top = new QGroupBox(tr("Watermark Name"));
    FormRows rows(top);
    rows.add(tr("Name:"), m_name);
    rows.add(tr("Image:"), m_image, m_browse);
    setTopArea(top);

    // The section sits at the top of its page, with the page's own margins around it.
    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(m_general);
    generalLayout->addStretch();
    addPage(general, tr("General"));
    addPage(m_effect, tr("Effect"));
    addPage(m_range, tr("Range"));
    addPage(m_links, tr("Links"));

    // Each page is loaded from the record before it is bound to it.
    SImageWM& r = record();
    m_name->setText(r.Name);
    m_image->setText(r.ImgPath);
    m_general->load(r);
    m_effect->load(r);
    m_range->loadRecord(r);
    m_links->loadRecord(r);

    connect(m_browse, &QPushButton::clicked, this, &ImageWatermarkEditor::browse);
    bindPage(m_general, r);
    bindPage(m_effect, r);
    bindPage(m_range, r);
    bindPage(m_links, r);
    recordChanged();
}

SImageWM& ImageWatermarkEditor::record() {
    return *entry().pImage();
}

void ImageWatermarkEditor::browse() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open"), QFileInfo(m_image->text()).absolutePath(),
        tr("Image Files (*.bmp *.jpg *.gif *.png *.tiff *.jpeg *.jpe *.tif)"));
    if (!path.isEmpty()) choosePicture(path);
}

void ImageWatermarkEditor::choosePicture(const QString& path) {
    if (!isPictureFile(path)) {
        warn(this, tr("Please select an image file"));
        return;
    }
    SImageWM& r = record();
    // The run's own check: what it would leave out is refused here, not accepted silently.
    QString why;
    const QSize pixels = stampablePictureSize(path, why);
    // A picture with no width or height is refused, and the previous path and size are dropped
    // too. The record then keeps no path whose size it does not hold.
    if (pixels.isEmpty()) {
        warn(this, tr("This image has no pixel.\r\nPlease select another image file"));
        m_general->size()->clearSize();
        r.ImgPath.clear();
        m_image->clear();
        recordChanged();
        return;
    }
    m_general->showPixelSize(pixels);
    m_image->setText(path);
    r.ImgPath = path;
    r.PWidth = pixels.width();
    r.PHeight = pixels.height();
    recordChanged();
}

bool ImageWatermarkEditor::checkAndStore() {
    if (!checkName(m_name)) return false;
    SImageWM& r = record();
    // The path field's trimmed text replaces the record's path before anything else is checked.
    r.ImgPath = m_image->text().trimmed();
    if (r.ImgPath.isEmpty()) return refuse(-1, m_image, tr("Please select an image."));
    m_general->store(r);
    m_effect->store(r);
    m_range->store(r);
    m_links->store(r);
    entry().setName(m_name->text().trimmed());
    // Every page has stored into the record by now, so the link and range check reads the values
    // just edited.
    return checkLinkAndRange(linkOf(r), m_links, kLinksTab, pageSelectionOf(r), m_range, kRangeTab);
}

}  // namespace vellora::ui
