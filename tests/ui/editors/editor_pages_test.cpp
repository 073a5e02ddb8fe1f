#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

#include "preview/preview_service.h"
#include "support/test_paths.h"
#include "ui/editors/date_time_watermark_editor.h"
#include "ui/editors/editor_preview.h"
#include "ui/editors/image_watermark_editor.h"
#include "ui/editors/pdf_watermark_editor.h"
#include "ui/editors/shape_watermark_editor.h"
#include "ui/editors/text_watermark_editor.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;

namespace {

using EditorFactory = std::function<std::unique_ptr<WatermarkEditor>(PreviewService*)>;

// An editor of a watermark of the kind, with a picture or source document for the kinds that
// draw one.
template <class Editor>
EditorFactory factory(int kind) {
    return [kind](PreviewService* previews) {
        CWatermarkData entry;
        entry.SetType(kind);
        entry.setName(entry.recordName());
        // Sizes in inches as Browse... leaves them: the 64-pixel logo and the 200 x 80 point
        // stamp drawn at 75 dots per inch.
        if (entry.pImage) {
            entry.pImage->ImgPath = test::sourceFile("examples/sample-logo.png");
            entry.pImage->Fit = 1;
            entry.pImage->Width = entry.pImage->Height = 0.89;
        }
        if (entry.pPDF) {
            entry.pPDF->Path = test::sourceFile("examples/sample-stamp.pdf");
            entry.pPDF->PageCount = 1;
            entry.pPDF->Width = 2.89;
            entry.pPDF->Height = 1.15;
        }
        return std::make_unique<Editor>(entry, CWatermarkList{}, -1, previews);
    };
}

bool isControl(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w);
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// Widgets that show text in less room than the text needs.
QStringList clippedTexts(QWidget* page) {
    QStringList clipped;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
        if (text.isEmpty()) continue;
        if (w->width() < w->minimumSizeHint().width() ||
            w->height() < w->minimumSizeHint().height()) {
            clipped << text;
        }
    }
    return clipped;
}

}  // namespace

// Every page of every editor: each control has a name for screen readers and automation, no
// text is cut off, and (with VELLORA_SCREENSHOT_DIR set) a picture of the page is saved.
class EditorPagesTest : public QObject {
    Q_OBJECT
  private slots:
    void pagesAreNamedAndUnclipped_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<EditorFactory>("make");
        QTest::newRow("text") << "text" << factory<TextWatermarkEditor>(kTextKind);
        QTest::newRow("date/time") << "datetime" << factory<DateTimeWatermarkEditor>(kDateTimeKind);
        QTest::newRow("image") << "image" << factory<ImageWatermarkEditor>(kImageKind);
        QTest::newRow("pdf") << "pdf" << factory<PdfWatermarkEditor>(kPdfKind);
        QTest::newRow("shape") << "shape" << factory<ShapeWatermarkEditor>(kShapeKind);
    }
    void pagesAreNamedAndUnclipped() {
        QFETCH(QString, kind);
        QFETCH(EditorFactory, make);
        const QString folder = qEnvironmentVariable("VELLORA_SCREENSHOT_DIR");
        // Pictures of the pages show the watermark as the preview draws it.
        std::unique_ptr<PreviewService> previews;
        if (!folder.isEmpty()) previews = std::make_unique<PreviewService>();
        std::unique_ptr<WatermarkEditor> editor = make(previews.get());
        QVERIFY(test::showActive(editor.get()));
        if (previews) {
            QVERIFY(test::waitUntil([&] { return !editor->preview()->picture().isNull(); }, 30000));
        }
        for (int tab = 0; tab < editor->tabs()->count(); ++tab) {
            test::clickTab(editor->tabs(), tab);
            QTest::qWait(20);
            const QString page = editor->tabs()->tabText(tab);
            QStringList unnamed;
            for (QWidget* w : editor->findChildren<QWidget*>()) {
                if (w->isVisible() && isControl(w) && accessibleName(w).trimmed().isEmpty()) {
                    unnamed << QString::fromLatin1(w->metaObject()->className());
                }
            }
            QVERIFY2(unnamed.isEmpty(), qPrintable(page + ": " + unnamed.join(", ")));
            const QStringList clipped = clippedTexts(editor.get());
            QVERIFY2(clipped.isEmpty(), qPrintable(page + ": " + clipped.join(" | ")));
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                const QString scale =
                    editor->devicePixelRatioF() > 1 ? QStringLiteral("@2x") : QString();
                const QString name = QStringLiteral("editor-%1-%2%3.png")
                                         .arg(kind, page.toLower().replace(u' ', u'-'), scale);
                QVERIFY(editor->grab().save(QDir(folder).filePath(name)));
            }
        }
    }
};

Q_DECLARE_METATYPE(EditorFactory)
QTEST_MAIN(EditorPagesTest)
#include "editor_pages_test.moc"
