/*
 * Checks that every watermark editor renders its entry through a shared `PreviewService` and
 * re-renders after each change. A test shows an editor, waits with `nextPicture` for a full-size
 * picture that differs from the last one, and measures it with `tintedPixels` or `tintedBox`,
 * which classify pixels by one dominant channel or by darkness. Changes are made through the real
 * widgets, with colour and file dialogs answered ahead of the click. The last test drives
 * `editWatermark` as the list does, using `onNextModal` handlers to cancel or accept the modal
 * editor and checking the returned entry and thumbnail.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

#include "preview/preview_service.h"
#include "preview/thumbnails.h"
#include "support/test_paths.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/opacity_slider.h"
#include "ui/editors/date_time_general_page.h"
#include "ui/editors/date_time_watermark_editor.h"
#include "ui/editors/editor_preview.h"
#include "ui/editors/image_effect_page.h"
#include "ui/editors/image_watermark_editor.h"
#include "ui/editors/pdf_general_page.h"
#include "ui/editors/pdf_watermark_editor.h"
#include "ui/editors/shape_colours_page.h"
#include "ui/editors/shape_watermark_editor.h"
#include "ui/editors/text_general_page.h"
#include "ui/editors/text_watermark_editor.h"
#include "ui/editors/watermark_editor_launcher.h"
#include "ui/support/new_entry.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;
using namespace vellora::test;

namespace {

CWatermarkData entryOf(int kind) {
    return test::newEntryOfKind(kind);
}

// Whether one colour channel dominates the pixel clearly: thin antialiased strokes never reach
// the pure colour, and small black text on white paper is grey.
bool isTinted(QRgb pixel, Qt::GlobalColor tint) {
    // For red, green or blue the channel must beat both others by more than 60: (200, 100, 90) is
    // red, since 200 - 100 = 100. Any other tint means dark: every channel below 180, so mid grey
    // (128, 128, 128) counts.
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return tint == Qt::red     ? r - std::max(g, b) > 60
           : tint == Qt::green ? g - std::max(r, b) > 60
           : tint == Qt::blue  ? b - std::max(r, g) > 60
                               : std::max({r, g, b}) < 180;
}

// Calls `f` with the position of each tinted pixel inside the page's frame.
template <typename F>
void forTintedPixels(const QImage& picture, Qt::GlobalColor tint, F&& f) {
    // Converting to RGB32 makes each scan line an array of QRgb whatever the source format.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // Both loops skip the outermost row and column of pixels on every side.
    for (int y = 1; y < rgb.height() - 1; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 1; x < rgb.width() - 1; ++x) {
            if (isTinted(line[x], tint)) f(x, y);
        }
    }
}

int tintedPixels(const QImage& picture, Qt::GlobalColor tint) {
    int count = 0;
    forTintedPixels(picture, tint, [&](int, int) { ++count; });
    return count;
}

// The box around the tinted pixels.
QRect tintedBox(const QImage& picture, Qt::GlobalColor tint) {
    QRect box;
    // Starts as a null rectangle and grows by each tinted pixel, so no tinted pixel leaves it
    // empty.
    forTintedPixels(picture, tint, [&](int x, int y) { box |= QRect(x, y, 1, 1); });
    return box;
}

// The picture the editor shows once the service has delivered one of the preview's full size
// that differs from `before`.
QImage nextPicture(WatermarkEditor& editor, const QImage& before) {
    // Passing a null image as `before` accepts the first full picture. The picture must match the
    // preview's wanted size in at least one dimension, since the page's aspect leaves the other
    // shorter.
    waitUntil(
        [&] {
            const QImage& shown = editor.preview()->picture();
            const QSize wanted = editor.preview()->pictureSize();
            const bool full = shown.width() == wanted.width() || shown.height() == wanted.height();
            return !shown.isNull() && full && shown != before;
        },
        30000);
    return editor.preview()->picture();
}

// Shows the editor at a size that leaves the preview its full room.
void show(WatermarkEditor& editor) {
    // At least 900 x 760, or the size hint if that is larger.
    editor.resize(editor.sizeHint().expandedTo(QSize(900, 760)));
    showActive(&editor);
}

// The next editor of the kind that opens is accepted at once.
template <class Editor>
void okOnNext() {
    // Registered before the editor opens because the editor runs modally and blocks the call that
    // opens it; modals of other types are left alone.
    onNextModal([](QWidget* modal) {
        if (!qobject_cast<Editor*>(modal)) return;
        QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
}

void chooseColour(ColourChooser* chooser, const QColor& colour) {
    answerColourDialog(colour);
    QTest::mouseClick(chooser->pickButton(), Qt::LeftButton);
}

}  // namespace

// Every editor shows its watermark as the batch run's code stamps it, and follows each change.
class LivePreviewTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // One service for all tests, made in initTestCase and destroyed after the last; editors get
    // only a raw pointer to it.
    std::unique_ptr<PreviewService> m_previews;
    QString images() const { return m_data.filePath(QStringLiteral("Watermark_Images")); }

  private slots:
    void initTestCase() { m_previews = std::make_unique<PreviewService>(); }
    void cleanupTestCase() { m_previews.reset(); }

    void textColourShowsInThePreview() {
        TextWatermarkEditor editor(entryOf(kTextKind), {}, -1, m_previews.get());
        show(editor);
        const QImage blue = nextPicture(editor, {});
        QVERIFY(tintedPixels(blue, Qt::blue) > 50);
        // The default text is blue, so the red count must stay at zero until the colour is
        // changed.
        QCOMPARE(tintedPixels(blue, Qt::red), 0);
        chooseColour(editor.generalPage()->colour(), Qt::red);
        const QImage red = nextPicture(editor, blue);
        QVERIFY(tintedPixels(red, Qt::red) > 50);
        QCOMPARE(tintedPixels(red, Qt::blue), 0);
    }

    void dateTimeColourShowsInThePreview() {
        DateTimeWatermarkEditor editor(entryOf(kDateTimeKind), {}, -1, m_previews.get());
        show(editor);
        const QImage blue = nextPicture(editor, {});
        QVERIFY(tintedPixels(blue, Qt::blue) > 20);
        chooseColour(editor.generalPage()->colour(), QColor(0, 160, 0));
        const QImage green = nextPicture(editor, blue);
        QVERIFY(tintedPixels(green, Qt::green) > 20);
        QCOMPARE(tintedPixels(green, Qt::blue), 0);
    }

    // X: and Y: move the placed text right and down by their length in the page's unit.
    void dateTimeOffsetMovesTheTextInThePreview() {
        DateTimeWatermarkEditor editor(entryOf(kDateTimeKind), {}, -1, m_previews.get());
        show(editor);
        const QImage placed = nextPicture(editor, {});
        const QRect before = tintedBox(placed, Qt::blue);
        QVERIFY(!before.isEmpty());
        typeInto(editor.generalPage()->xSpin()->edit(), QStringLiteral("2"));  // inches
        typeInto(editor.generalPage()->ySpin()->edit(), QStringLiteral("1"));
        // The page is 595 points wide, so one inch is 72 / 595 of the picture's width: a 425 pixel
        // picture gives about 51.4 pixels an inch, and X: 2 moves the text about 103 pixels.
        const double pixelsPerInch = 72.0 * editor.preview()->pictureSize().width() / 595.0;
        QRect after;
        // Polls the shown picture until both moves are within 3 pixels, since renders arrive
        // asynchronously.
        const bool moved = waitUntil(
            [&] {
                after = tintedBox(editor.preview()->picture(), Qt::blue);
                return std::abs(after.left() - before.left() - 2 * pixelsPerInch) <= 3 &&
                       std::abs(after.top() - before.top() - pixelsPerInch) <= 3;
            },
            30000);
        QVERIFY2(moved, qPrintable(QStringLiteral("from %1,%2 to %3,%4, %5 pixels an inch")
                                       .arg(before.left())
                                       .arg(before.top())
                                       .arg(after.left())
                                       .arg(after.top())
                                       .arg(pixelsPerInch)));
        // 2 inches are stored as 2 x 72 = 144 points.
        QCOMPARE(editor.editedEntry().pDateTime()->PX, 144.0);
    }

    void imageAndItsOpacityShowInThePreview() {
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(QColor(0, 200, 0));
        const QString path = QDir(m_data.path()).filePath("green.png");
        QVERIFY(picture.save(path));
        ImageWatermarkEditor editor(entryOf(kImageKind), {}, -1, m_previews.get());
        show(editor);
        const QImage blank = nextPicture(editor, {});
        // With no picture chosen the preview shows no green at all.
        QCOMPARE(tintedPixels(blank, Qt::green), 0);
        answerFileDialog(path);
        QTest::mouseClick(editor.browseButton(), Qt::LeftButton);
        const QImage green = nextPicture(editor, blank);
        QVERIFY(tintedPixels(green, Qt::green) > 100);

        clickTab(editor.tabs(), 1);
        QSlider* opacity = editor.effectPage()->opacity()->slider();
        opacity->setFocus();
        // Home takes the slider to its minimum.
        QTest::keyClick(opacity, Qt::Key_Home);  // 0 %: nothing of the picture shows
        const QImage faded = nextPicture(editor, green);
        QCOMPARE(tintedPixels(faded, Qt::green), 0);
    }

    void pdfSourceShowsInThePreview() {
        PdfWatermarkEditor editor(entryOf(kPdfKind), {}, -1, m_previews.get());
        show(editor);
        const QImage blank = nextPicture(editor, {});
        QCOMPARE(tintedPixels(blank, Qt::black), 0);
        answerFileDialog(corpusFile("pysample-pdflatex-4-pages.pdf"));
        QTest::mouseClick(editor.browseButton(), Qt::LeftButton);
        // Opening the source finishes before the next picture is awaited, so the picture compared
        // is one of the opened source.
        QVERIFY(waitUntil([&] { return !editor.isOpeningSource(); }));
        const QImage page = nextPicture(editor, blank);
        QVERIFY(tintedPixels(page, Qt::black) > 100);  // the text of the source's first page

        QSlider* opacity = editor.generalPage()->opacity()->slider();
        opacity->setFocus();
        QTest::keyClick(opacity, Qt::Key_Home);
        const QImage faded = nextPicture(editor, page);
        QCOMPARE(tintedPixels(faded, Qt::black), 0);
    }

    void shapeLineColourShowsInThePreview() {
        ShapeWatermarkEditor editor(entryOf(kShapeKind), {}, -1, m_previews.get());
        show(editor);
        const QImage blue = nextPicture(editor, {});
        QVERIFY(tintedPixels(blue, Qt::blue) > 50);
        clickTab(editor.tabs(), 1);
        // The line colour is on the second tab.
        chooseColour(editor.coloursPage()->lineColour(), Qt::red);
        const QImage red = nextPicture(editor, blue);
        QVERIFY(tintedPixels(red, Qt::red) > 50);
        QCOMPARE(tintedPixels(red, Qt::blue), 0);
    }

    // The launcher as the watermark list uses it: modal, Cancel gives nothing, OK the entry (and
    // for shapes and PDF pages a thumbnail written in the images folder).
    void launcherReturnsTheEditedEntry() {
        CWatermarkList list{entryOf(kShapeKind)};
        onNextModal([](QWidget* modal) {
            if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
                // Cancel closes whatever editor opened, and `editWatermark` then returns no value.
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            }
        });
        // Index 0 edits the list's own entry; the later calls pass -1 for a new one.
        QVERIFY(!editWatermark(nullptr, list[0], list, 0, *m_previews, images()).has_value());

        onNextModal([](QWidget* modal) {
            auto* editor = qobject_cast<ShapeWatermarkEditor*>(modal);
            if (!editor) return;
            typeInto(editor->nameEdit(), " Frame ");
            QTest::mouseClick(modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        const auto edited =
            editWatermark(nullptr, entryOf(kShapeKind), list, -1, *m_previews, images());
        QVERIFY(edited.has_value());
        QCOMPARE(edited->entry.WMType(), int(kShapeKind));
        // The typed name " Frame " comes back trimmed, both as the entry's name and as the shape's
        // own name.
        QCOMPARE(edited->entry.WMName, QStringLiteral("Frame"));
        QCOMPARE(edited->entry.pShape()->Name, QStringLiteral("Frame"));
        QVERIFY2(edited->thumbPath.startsWith(images() + u'/'), qPrintable(edited->thumbPath));
        const QImage thumbnail(edited->thumbPath);
        // The thumbnail is written under the images folder at the fixed thumbnail size and shows
        // the circle's blue line.
        QCOMPARE(thumbnail.size(), kThumbnailSize);
        QVERIFY(tintedPixels(thumbnail, Qt::blue) > 20);  // the circle's line

        CWatermarkData stamp = entryOf(kPdfKind);
        stamp.pPDF()->Path = sourceFile("examples/sample-stamp.pdf");
        // A one-page source whose page range, once accepted, is the single page 1.
        stamp.pPDF()->PageCount = 1;
        okOnNext<PdfWatermarkEditor>();
        const auto pdf = editWatermark(nullptr, stamp, list, -1, *m_previews, images());
        QVERIFY(pdf.has_value());
        QVERIFY(pdf->thumbPath.startsWith(images() + u'/'));
        // Each accepted shape or PDF entry gets its own thumbnail file.
        QVERIFY(pdf->thumbPath != edited->thumbPath);
        QVERIFY(tintedPixels(QImage(pdf->thumbPath), Qt::red) > 20);  // the stamp's frame
        QCOMPARE(pdf->entry.pPDF()->arrRange, QList<int>{1});

        okOnNext<TextWatermarkEditor>();
        const auto text =
            editWatermark(nullptr, entryOf(kTextKind), list, -1, *m_previews, images());
        QVERIFY(text.has_value());
        QCOMPARE(text->entry.WMName, QStringLiteral("Text Watermark"));
        // Text entries come back without a thumbnail path.
        QVERIFY(text->thumbPath.isEmpty());
    }
};

QTEST_MAIN(LivePreviewTest)
#include "live_preview_test.moc"
