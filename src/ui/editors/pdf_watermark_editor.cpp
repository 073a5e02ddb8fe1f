/*
 * Runs the PDF-page watermark editor: it fills the name, the source path and two pages from the
 * entry's SPDFWM record, and writes them back in checkAndStore(). Choosing a document starts a
 * worker thread that examines it. The result comes back on the editor's thread through the
 * finished signal, where a password prompt may follow. Then takeSource() copies the path, password
 * and page count into the record. m_opening is true from openSource() until settle(), and it
 * blocks both another browse and saving.
 */
#include "ui/editors/pdf_watermark_editor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <cmath>
#include <memory>

#include "pdflib/pdf_library.h"
#include "ui/common/message_boxes.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/page_range_edit.h"
#include "ui/controls/read_only_path_edit.h"
#include "ui/documents/password_dialog.h"
#include "ui/editors/pdf_general_page.h"
#include "ui/editors/range_page.h"
#include "ui/editors/sized_placement.h"

namespace vellora::ui {

namespace {

constexpr int kGeneralTab = 0;
constexpr int kRangeTab = 1;

// The source's first page as a picture at 75 dots per inch would measure.
QSize picturePixels(const QSizeF& points) {
    // Uses the same 72-points-per-inch ratio: a 595-point width gives 595 × 75 / 72 ≈ 619.8, so
    // 620 pixels.
    const auto pixels = [](double length) { return int(std::round(length * 75.0 / 72.0)); };
    return {pixels(points.width()), pixels(points.height())};
}

// Opens the source through a PDF library of the calling (worker) thread.
SourcePdfFacts examineOnThisThread(const QString& path, const QString& password) {
    // Each call builds its own library, so the worker and the password checks never share one
    // instance.
    PdfLibrary library;
    return examineSourcePdf(library, path, password);
}

}  // namespace

PdfWatermarkEditor::PdfWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list,
                                       int editIndex, PreviewService* previews, QWidget* parent)
    : WatermarkEditor(kPdfKind, tr("Add PDF Watermark"), entry, list, editIndex, previews, parent),
      m_name(new QLineEdit),
      m_pdf(new ReadOnlyPathEdit),
      m_browse(new QPushButton(tr("Browse..."))),
      m_general(new PdfGeneralPage),
      m_range(new RangePage(
          {tr("All Pages"),
           {tr("Example: 1,7,10-15,-1,-2"),
            tr("-1 stand for the last page,\n-2 stand for the penultimate page, and so on.")}})) {
    setWritesThumbnail(true);
    auto* top = new QGroupBox(tr("Watermark Name"));
    FormRows rows(top);
    rows.add(tr("Name:"), m_name);
    rows.add(tr("PDF:"), m_pdf, m_browse);
    setTopArea(top);
    addPage(m_general, tr("General"));
    addPage(m_range, tr("Range"));

    SPDFWM& r = record();
    m_name->setText(r.Name);
    m_pdf->setText(r.Path);
    m_general->load(r);
    m_range->loadRecord(r);
    // Storing right after loading recomputes the derived source-page list from the loaded choice
    // and page count before the first recordChanged().
    m_general->store(r);  // the source pages as the choice shown gives them

    connect(m_browse, &QPushButton::clicked, this, &PdfWatermarkEditor::browse);
    bindPage(m_general, r);
    bindPage(m_range, r);
    recordChanged();
}

SPDFWM& PdfWatermarkEditor::record() {
    return *entry().pPDF();
}

void PdfWatermarkEditor::browse() {
    // Ignored while a document is still being examined, so this button cannot start a second
    // worker.
    if (m_opening) return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open"), QFileInfo(m_pdf->text()).absolutePath(),
                                     tr("PDF File (*.pdf);;All Files (*)"));
    // An empty path means the dialog was cancelled, and the current source stays.
    if (!path.isEmpty()) openSource(path);
}

void PdfWatermarkEditor::openSource(const QString& path) {
    // The path appears at once; if opening fails, sourceOpened() clears it again.
    m_pdf->setText(path);
    m_opening = true;
    m_browse->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The worker shares nothing with the editor but the result it posts back.
    auto info = std::make_shared<SourcePdfFacts>();
    QThread* worker =
        QThread::create([path, info] { *info = examineOnThisThread(path, QString()); });
    // With the editor as context, this lambda runs on the editor's thread after the worker has
    // written info, so the shared result is read only when it is complete.
    connect(worker, &QThread::finished, this, [this, path, info] { sourceOpened(path, *info); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void PdfWatermarkEditor::sourceOpened(const QString& path, const SourcePdfFacts& opened) {
    SourcePdfFacts info = opened;
    QString password;
    if (info.error == PdfError::PasswordNeeded) {
        // Asked again until the password opens the document or the user gives up.
        auto unlocked = std::make_shared<SourcePdfFacts>();
        // The dialog's check runs on the thread that shows the dialog and keeps the last attempt
        // in unlocked, so the accepted attempt's facts need no second examination.
        PasswordDialog dialog(
            [path, unlocked](const QString& typed) {
                *unlocked = examineOnThisThread(path, typed);
                return unlocked->error == PdfError::None;
            },
            this);
        // Cancelling drops the chosen path and leaves the record untouched.
        if (dialog.exec() != QDialog::Accepted) {
            m_pdf->clear();
            settle();
            return;
        }
        info = *unlocked;
        password = dialog.password();
    }
    if (info.error != PdfError::None) {
        m_pdf->clear();
        warn(this, tr("The PDF document cannot be opened.\n%1").arg(info.errorText));
        settle();
        return;
    }
    takeSource(path, password, info);
    settle();
}

void PdfWatermarkEditor::takeSource(const QString& path, const QString& password,
                                    const SourcePdfFacts& info) {
    SPDFWM& r = record();
    r.Path = path;
    r.Password = password;
    // PageCount must be set before store() below, which rebuilds the source page list from it.
    r.PageCount = info.pageCount;
    // Without a page picture the size stays as it was.
    const QSize pixels = picturePixels(info.firstPageSize);
    if (!pixels.isEmpty()) m_general->sizedPlacement()->showPixelSize(pixels);
    m_general->store(r);
    recordChanged();
}

void PdfWatermarkEditor::settle() {
    m_opening = false;
    m_browse->setEnabled(true);
    unsetCursor();
    emit sourceSettled();
}

bool PdfWatermarkEditor::checkAndStore() {
    // Saving is refused while a document is being examined, because the record's path and page
    // count may still change.
    if (m_opening) return false;
    if (!checkName(m_name)) return false;
    SPDFWM& r = record();
    r.Path = m_pdf->text().trimmed();
    if (r.Path.isEmpty()) return refuse(-1, m_pdf, WatermarkEditor::tr(refusals::kNoPdf));
    m_general->store(r);
    m_range->store(r);
    entry().setName(m_name->text().trimmed());
    // The Range page list is checked first. An empty source list on General is refused only when
    // the listed-pages choice (RangeSel 0) is active.
    if (!checkPageList(r.PageOnSel, r.PageNum, kRangeTab, m_range->listEdit())) return false;
    if (r.RangeSel == 0 && r.Range.trimmed().isEmpty()) {
        return refuse(kGeneralTab, m_general->sourcePages(),
                      WatermarkEditor::tr(refusals::kNoPageList));
    }
    return true;
}

}  // namespace vellora::ui
