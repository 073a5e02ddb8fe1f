/*
 * Tests the image watermark editor by driving its widgets and reading back the edited record. Each
 * test builds a fresh `Editor`, whose `browse` answers the file dialog with a path, answers any
 * message box with OK and reports whether one was shown. Pictures are written into a temporary
 * folder by `picture`, so each path is fresh and owned by the test object. The checks cover unit
 * display, refused or unreadable files, large pictures against the stamping run and its preview,
 * the fit and stretch exclusion, the effect page and colour picking from the preview.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "engine/image_stamper.h"
#include "pdflib/pdf_library.h"
#include "preview/watermark_on_blank_page.h"
#include "support/large_pictures.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/position_grid.h"
#include "ui/controls/take_colour_button.h"
#include "ui/editors/editor_preview.h"
#include "ui/editors/image_effect_page.h"
#include "ui/editors/image_watermark_editor.h"
#include "ui/editors/links_page.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/size_fit_section.h"
#include "ui/editors/sized_placement.h"
#include "ui/support/new_entry.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;
using namespace vellora::test;

namespace {

// Expected text of the warning given when a chosen file yields no pixels; tests compare it
// exactly, line break included.
const QString kNoPixel =
    QStringLiteral("This image has no pixel.\r\nPlease select another image file");

CWatermarkData imageEntry() {
    return test::newEntryOfKind(kImageKind);
}

struct Editor {
    ImageWatermarkEditor dialog;
    // The dialog is shown and activated at once, so focus checks and clicks reach it without
    // further setup.
    explicit Editor(const CWatermarkData& entry = imageEntry()) : dialog(entry, {}, -1, nullptr) {
        showActive(&dialog);
    }
    // Returns a copy of the image part of the dialog's current edited entry, so each call sees the
    // latest widget state.
    SImageWM record() const { return *dialog.editedEntry().pImage(); }
    SizeFitSection* size() const { return dialog.generalPage()->size(); }

    // Browse..., with the file dialog answered by typing the path.
    std::shared_ptr<ShownMessage> browse(const QString& path) {
        // Both answers are armed before the click, because the file dialog and any message box
        // block inside the click.
        answerFileDialog(path);
        auto shown = answerNextMessageBox(QMessageBox::Ok, 1500);
        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        // Waits briefly for a box; callers treat `shown == false` as "the file was accepted
        // without a message".
        waitUntil([&] { return shown->shown; }, 300);
        return shown;
    }
};

}  // namespace

class ImageEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

    // Writes a solid RGB32 picture of the given pixel size, with the format taken from the file
    // suffix, and returns its full path.
    QString picture(const QString& name, QSize size, QColor colour = Qt::red) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath(name);
        image.save(path);
        return path;
    }

  private slots:
    void pictureSizeIsShownInTheUnit_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // A 144 x 72 pixel picture shows as 2 x 1 inches, which is 72 pixels to the inch; in
        // points the pixel counts show unchanged.
        QTest::newRow("inches") << 0 << "2.00"
                                << "1.00";
        QTest::newRow("millimeters") << 1 << "48.00"
                                     << "24.00";
        QTest::newRow("points") << 2 << "144"
                                << "72";
    }
    void pictureSizeIsShownInTheUnit() {
        QFETCH(int, unit);
        QFETCH(QString, width);
        QFETCH(QString, height);
        const QString path = picture("wide.PNG", {144, 72});
        Editor editor;
        chooseEntry(editor.dialog.generalPage()->placement()->unitList(), unit);
        QVERIFY(!editor.browse(path)->shown);
        QCOMPARE(editor.size()->widthSpin()->edit()->text(), width);
        QCOMPARE(editor.size()->heightSpin()->edit()->text(), height);
        QCOMPARE(editor.dialog.imageEdit()->text(), path);
        // Whatever unit is shown, the record keeps the pixel size in PWidth and PHeight: 144 and
        // 72 in every row.
        QCOMPARE(editor.record().ImgPath, path);
        QCOMPARE(editor.record().PWidth, 144.0);
        QCOMPARE(editor.record().PHeight, 72.0);
    }

    void otherFilesAreRefused() {
        const QString kept = picture("kept.bmp", {10, 10});
        const QString tiff = picture("scan.tif", {10, 10});
        Editor editor;
        QVERIFY(!editor.browse(kept)->shown);
        // The `.tif` file is refused with a warning, and the path of the earlier accepted picture
        // stays in the field.
        auto refused = editor.browse(tiff);
        QCOMPARE(refused->text, QStringLiteral("Please select an image file"));
        QCOMPARE(refused->icon, QMessageBox::Warning);
        QCOMPARE(editor.dialog.imageEdit()->text(), kept);
    }

    void anUnreadablePictureEmptiesThePath() {
        const QString good = picture("good.png", {20, 10});
        QFile broken(m_folder.filePath("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file starts like a PNG but holds no decodable picture.
        broken.write("\x89PNG\r\n\x1a\n not really a picture");
        broken.close();
        Editor editor;
        editor.browse(good);
        auto refused = editor.browse(broken.fileName());
        QCOMPARE(refused->text, kNoPixel);
        // A refused picture clears the path field, the size fields and the record rather than
        // keeping the good picture.
        QCOMPARE(editor.dialog.imageEdit()->text(), QString());
        QCOMPARE(editor.size()->widthSpin()->edit()->text(), QString());
        QCOMPARE(editor.record().ImgPath, QString());
        // With no path, OK is refused, and focus moves back to the path field.
        QCOMPARE(pressOk(&editor.dialog)->text, QStringLiteral("Please select an image."));
        QTRY_VERIFY(editor.dialog.imageEdit()->hasFocus());
    }

    // The editor takes a picture exactly when the run can stamp it, and the preview then shows
    // it: a 600 dpi scan (over Qt's default decoding limit) is taken, a larger one refused.
    void largePicturesAreTakenAsTheRunTakesThem_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("drawable");
        QTest::newRow("scan") << 6000 << true;
        QTest::newRow("over the bound") << 20000 << false;
    }
    void largePicturesAreTakenAsTheRunTakesThem() {
        QFETCH(int, side);
        QFETCH(bool, drawable);
        const QColor green(0, 200, 0);
        const QString path = m_folder.filePath(QStringLiteral("large%1.png").arg(side));
        if (drawable) {
            // The drawable case writes real pixels; the other writes only a header that declares
            // the size.
            writeLargePng(path, green, side, side);
        } else {
            writePngHeader(path, side, side);
        }

        Editor editor;
        auto shown = editor.browse(path);
        QCOMPARE(shown->shown, !drawable);
        if (drawable) {
            // 6000 pixels at 72 to the inch show as 6000 / 72 = 83.33.
            QCOMPARE(editor.size()->widthSpin()->edit()->text(), QStringLiteral("83.33"));
        } else {
            QCOMPARE(shown->text, kNoPixel);
            QCOMPARE(editor.record().ImgPath, QString());
        }

        // The record as a list could hold it, whatever the editor said.
        CWatermarkData entry = editor.dialog.editedEntry();
        // The path and a 300 x 300 size are forced into the entry, so the run and the preview are
        // judged even when the editor refused the file.
        entry.pImage()->ImgPath = path;
        entry.pImage()->PWidth = 300;
        entry.pImage()->PHeight = 300;
        PdfLibrary run;
        run.NewDocument(595, 842);
        QString why;
        QCOMPARE(prepareImageWatermark(run, *entry.pImage(), &why).has_value(), drawable);

        PdfLibrary previews;
        const QImage preview = renderEditorPreview(previews, entry, QSize(212, 300));
        int greenPixels = 0;
        for (int y = 0; y < preview.height(); ++y) {
            for (int x = 0; x < preview.width(); ++x) {
                const QColor c = preview.pixelColor(x, y);
                // Counts clearly green pixels: green above 150 with red and blue below 60, as the
                // solid (0, 200, 0) picture gives.
                greenPixels += c.green() > 150 && c.red() < 60 && c.blue() < 60;
            }
        }
        // More than 1000 such pixels means the preview drew the picture; none of any note means it
        // did not.
        QCOMPARE(greenPixels > 1000, drawable);
    }

    void fitAndStretchExcludeEachOther() {
        Editor editor;
        SizeFitSection* size = editor.size();
        PositionGrid* grid = editor.dialog.generalPage()->placement()->grid();
        QVERIFY(size->widthSpin()->isEnabled());
        // Stretch disables the size spins and the position grid together.
        click(size->stretchCheck());
        QVERIFY(!size->widthSpin()->isEnabled());
        QVERIFY(!grid->isEnabled());
        // Checking fit clears stretch, so the record holds Fit 1 and Stretch 0 and never both.
        click(size->fitCheck());
        QVERIFY(!size->stretchCheck()->isChecked());
        QVERIFY(!size->widthSpin()->isEnabled());
        QCOMPARE(editor.record().Fit, 1);
        QCOMPARE(editor.record().Stretch, 0);
        // Unchecking fit gives back both size spins and the grid.
        click(size->fitCheck());
        QVERIFY(size->heightSpin()->isEnabled());
        QVERIFY(grid->isEnabled());
    }

    void okStoresSizesInPoints() {
        const QString path = picture("logo.jpg", {300, 150});
        Editor editor;
        editor.browse(path);
        chooseEntry(editor.dialog.generalPage()->placement()->unitList(), 1);
        // 300 pixels show as 4.17 inches, which convert as shown.
        QCOMPARE(editor.size()->widthSpin()->edit()->text(), QStringLiteral("106.08"));
        typeInto(editor.size()->heightSpin()->edit(), "50");
        QVERIFY(!pressOk(&editor.dialog)->shown);
        const SImageWM r = editor.record();
        QCOMPARE(r.Units, 1);
        QCOMPARE(r.Width, 106.08);
        // The record stores millimetres times 2.83 as points: 106.08 mm gives about 300.2 and the
        // typed 50 mm gives 141.5.
        QCOMPARE(r.PWidth, 106.08 * 2.83);
        QCOMPARE(r.PHeight, 50 * 2.83);
    }

    void effectPageHoldsRotationAndTheTransparentColour() {
        Editor editor;
        clickTab(editor.dialog.tabs(), 1);
        ImageEffectPage* page = editor.dialog.effectPage();
        // The take button and the colour picker stay disabled until the transparent colour is
        // switched on.
        QVERIFY(!page->takeButton()->isEnabled());
        QVERIFY(!page->transparentColour()->pickButton()->isEnabled());
        click(page->transparentCheck());
        QVERIFY(page->takeButton()->isEnabled());
        typeInto(page->rotation()->edit(), "400");
        QCOMPARE(page->rotation()->edit()->text(), QStringLiteral("360"));
        QCOMPARE(page->rotation()->maximum(), 359);
        answerColourDialog(QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(page->transparentColour()->pickButton(), Qt::LeftButton);
        // The colour is stored with blue in the high byte and red in the low one: (0x12, 0x34,
        // 0x56) becomes 0x563412.
        QCOMPARE(editor.record().TSClr, 0x563412);
        QCOMPARE(editor.record().Transparent, 1);
        QCOMPARE(editor.record().Rotation, 360);
    }

    void takingAColourReadsItFromTheWindow() {
        Editor editor;
        clickTab(editor.dialog.tabs(), 1);
        ImageEffectPage* page = editor.dialog.effectPage();
        click(page->transparentCheck());
        QImage shown(40, 40, QImage::Format_RGB32);
        shown.fill(QColor(0, 200, 0));
        // The preview's picture is set to a solid green (0, 200, 0), so any point on the page area
        // reads as 0x00C800.
        shown.fill(QColor(0, 200, 0));
        EditorPreview* preview = editor.dialog.preview();
        preview->setPicture(shown);

        click(page->takeButton());
        QVERIFY(page->takeButton()->isPicking());
        QVERIFY(page->takeButton()->isChecked());
        const QPoint onPage = preview->pageArea().center();
        QTest::mouseMove(preview, onPage);
        // Hovering shows the colour under the cursor in the swatch while picking goes on.
        QTRY_COMPARE(page->transparentColour()->colourRef(), 0x00C800);
        QCOMPARE(editor.record().TSClr, 0xFFFFFF);  // kept only when the click ends picking

        // Through the window, as a real click comes, so that the picking button's grab holds.
        const QPoint inWindow = preview->mapTo(&editor.dialog, onPage + QPoint(0, 1));
        // The click goes to the window handle, one pixel below the hover point, so it reaches the
        // picking button's mouse grab as a real click would.
        QTest::mouseClick(editor.dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        QTRY_VERIFY(!page->takeButton()->isPicking());
        QVERIFY(!page->takeButton()->isChecked());
        // The click ends picking, unchecks the button and writes the hovered colour into the
        // record.
        QCOMPARE(editor.record().TSClr, 0x00C800);
    }

    void linkPathMayBeTyped() {
        Editor editor;
        LinksPage* links = editor.dialog.linksPage();
        // The link path may be typed in as well as chosen.
        QVERIFY(!links->pathEdit()->isReadOnly());
    }
};

QTEST_MAIN(ImageEditorTest)
#include "image_editor_test.moc"
