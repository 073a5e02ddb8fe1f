#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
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
#include "ui/support/new_entry.h"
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
        CWatermarkData entry = test::newEntryOfKind(kind);
        // Sizes in inches as Browse... leaves them: the 64-pixel logo and the 200 x 80 point
        // stamp drawn at 75 dots per inch.
        if (entry.pImage()) {
            entry.pImage()->ImgPath = test::sourceFile("examples/sample-logo.png");
            entry.pImage()->Fit = 1;
            entry.pImage()->Width = entry.pImage()->Height = 0.89;
        }
        if (entry.pPDF()) {
            entry.pPDF()->Path = test::sourceFile("examples/sample-stamp.pdf");
            entry.pPDF()->PageCount = 1;
            entry.pPDF()->Width = 2.89;
            entry.pPDF()->Height = 1.15;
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

QString describe(QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + accessibleName(w);
}

// The controls Tab reaches from the page's tab, in order, until the focus leaves the page.
QList<QWidget*> tabChain(QTabWidget* tabs) {
    QList<QWidget*> chain;
    QWidget* page = tabs->currentWidget();
    tabs->tabBar()->setFocus(Qt::TabFocusReason);
    for (int guard = 0; guard < 200; ++guard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || !page->isAncestorOf(now) || chain.contains(now)) break;
        chain << now;
    }
    return chain;
}

// Whether the widget lies wholly inside `within`.
bool wholeIn(QWidget* w, QWidget* within) {
    return within->rect().contains(QRect(w->mapTo(within, QPoint()), w->size()));
}

// A picture of the screen with the window where it lies on it.
QImage onScreen(QWidget* window) {
    const QRect screen = window->screen()->geometry();
    QImage picture(screen.size() * window->devicePixelRatioF(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(window->devicePixelRatioF());
    picture.fill(QColor(0x3A, 0x4A, 0x5A));
    QPainter painter(&picture);
    painter.drawPixmap(window->frameGeometry().topLeft() - screen.topLeft(), window->grab());
    return picture;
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
    // Tab goes from the tabs through every control of the page that takes the focus, down each
    // group in reading order, then to OK.
    void tabFollowsTheLayout_data() { pagesAreNamedAndUnclipped_data(); }
    void tabFollowsTheLayout() {
        QFETCH(EditorFactory, make);
        std::unique_ptr<WatermarkEditor> editor = make(nullptr);
        QVERIFY(test::showActive(editor.get()));
        auto* buttons = editor->findChild<QDialogButtonBox*>();
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        // The top area comes first: going back from the tabs leads into it, or round to Cancel
        // for the kind without one.
        editor->tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(editor->tabs()->tabBar(), Qt::Key_Backtab);
        QWidget* before = QApplication::focusWidget();
        const int tabsTop = editor->tabs()->mapTo(editor.get(), QPoint()).y();
        QVERIFY2(before == buttons->button(QDialogButtonBox::Cancel) ||
                     before->mapTo(editor.get(), QPoint()).y() < tabsTop,
                 qPrintable(describe(before)));
        for (int tab = 0; tab < editor->tabs()->count(); ++tab) {
            test::clickTab(editor->tabs(), tab);
            const QString name = editor->tabs()->tabText(tab);
            QWidget* page = editor->tabs()->currentWidget();
            // Groups switched on, so that their controls count too.
            for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
                if (group->isCheckable() && !group->isChecked()) test::toggleGroup(group);
            }
            const QList<QWidget*> chain = tabChain(editor->tabs());
            QVERIFY2(QApplication::focusWidget() == ok, qPrintable(name + ": OK does not follow"));

            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->isEnabled() || w->focusProxy() ||
                    !(w->focusPolicy() & Qt::TabFocus) || chain.contains(w)) {
                    continue;
                }
                // Of a group of radio buttons Tab visits one; the arrow keys move within it.
                if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                    const bool groupVisited =
                        std::any_of(chain.begin(), chain.end(), [&](QWidget* c) {
                            auto* other = qobject_cast<QRadioButton*>(c);
                            return other && (radio->group()
                                                 ? other->group() == radio->group()
                                                 : other->parentWidget() == radio->parentWidget());
                        });
                    if (groupVisited) continue;
                }
                QFAIL(qPrintable(name + ": Tab never reaches " + describe(w)));
            }

            for (int i = 1; i < chain.size(); ++i) {
                QWidget* a = chain[i - 1];
                QWidget* b = chain[i];
                if (a->parentWidget() != b->parentWidget()) continue;
                const QRect ra = a->geometry();
                const QRect rb = b->geometry();
                const bool sameRow = std::abs(ra.center().y() - rb.center().y()) < ra.height() / 2;
                const bool readingOrder =
                    sameRow ? rb.x() > ra.x() : rb.center().y() > ra.center().y();
                QVERIFY2(readingOrder,
                         qPrintable(name + ": " + describe(a) + " before " + describe(b)));
            }
        }
    }

    // Each editor opens within the screen with OK and Cancel in view; its pages get all the
    // room they ask for (edits show their whole values, sliders keep a usable width) and what
    // the screen cannot hold scrolls. Run on whatever screen this process has; see below.
    void fitsTheScreen_data() { pagesAreNamedAndUnclipped_data(); }
    void fitsTheScreen() {
        QFETCH(QString, kind);
        QFETCH(EditorFactory, make);
        // A picture of the editor shows the watermark as the preview draws it.
        const QString folder = qEnvironmentVariable("VELLORA_SCREENSHOT_DIR");
        std::unique_ptr<PreviewService> previews;
        if (!folder.isEmpty()) previews = std::make_unique<PreviewService>();
        std::unique_ptr<WatermarkEditor> editor = make(previews.get());
        QVERIFY(test::showActive(editor.get()));
        if (previews) {
            QVERIFY(test::waitUntil([&] { return !editor->preview()->picture().isNull(); }, 30000));
        }
        const QRect screen = editor->screen()->availableGeometry();
        // The screen asked for, when a test below runs this one.
        if (qEnvironmentVariableIsSet("VELLORA_TEST_SCREEN")) {
            const QSize pixels = editor->screen()->geometry().size() * editor->devicePixelRatioF();
            QCOMPARE(QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height()),
                     qEnvironmentVariable("VELLORA_TEST_SCREEN"));
        }
        QVERIFY2(screen.contains(editor->frameGeometry()),
                 qPrintable(kind + QStringLiteral(" opens outside the screen")));
        auto* buttons = editor->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons()) {
            QVERIFY(button->isVisible() && wholeIn(button, editor.get()));
        }
        auto* scroll = editor->findChild<QScrollArea*>();
        QVERIFY(scroll);
        for (int tab = 0; tab < editor->tabs()->count(); ++tab) {
            test::clickTab(editor->tabs(), tab);
            QTest::qWait(20);  // the page laid out, the scroll area fitted to it
            const QString page = kind + u' ' + editor->tabs()->tabText(tab);
            for (QWidget* w : editor->tabs()->currentWidget()->findChildren<QWidget*>()) {
                if (!w->isVisible() || !isControl(w)) continue;
                // A combo box's own edit is sized by the combo box.
                const bool ownEdit = qobject_cast<QComboBox*>(w->parentWidget());
                if ((qobject_cast<QLineEdit*>(w) && !ownEdit) || qobject_cast<QSlider*>(w)) {
                    QVERIFY2(w->width() >= w->sizeHint().width(),
                             qPrintable(page + ": squeezed " + describe(w)));
                }
                if (qobject_cast<QSlider*>(w)) QVERIFY(w->width() >= 100);
                // Scrolled to (ensureWidgetVisible() shows only an edit's cursor): all of it,
                // or its top-left corner where the area is smaller.
                const QRect part(w->mapTo(scroll->widget(), QPoint()),
                                 w->size().boundedTo(scroll->viewport()->size() - QSize(2, 2)));
                scroll->ensureVisible(part.center().x(), part.center().y(), part.width() / 2 + 1,
                                      part.height() / 2 + 1);
                const QRect shown(scroll->widget()->mapTo(scroll->viewport(), part.topLeft()),
                                  part.size());
                QVERIFY2(scroll->viewport()->rect().contains(shown),
                         qPrintable(page + ": out of reach " + describe(w)));
            }
            const QStringList clipped = clippedTexts(editor.get());
            QVERIFY2(clipped.isEmpty(), qPrintable(page + ": " + clipped.join(" | ")));
        }
        test::clickTab(editor->tabs(), 0);
        scroll->ensureVisible(0, 0);
        if (!folder.isEmpty()) {
            const QSize size = editor->screen()->geometry().size() * editor->devicePixelRatioF();
            const QString name = QStringLiteral("editor-%1-on-%2x%3%4.png")
                                     .arg(kind)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(editor->devicePixelRatioF() > 1 ? "-scale2" : "");
            QDir().mkpath(folder);
            QVERIFY(onScreen(editor.get()).save(QDir(folder).filePath(name)));
        }
    }

    // The check above in processes of their own: a 1024 x 768 screen, and a 1280 x 1024 one at
    // a scale factor of 2 (640 x 512 to the program).
    void fitsSmallAndScaledScreens_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("scale");
        QTest::newRow("1024x768") << QSize(1024, 768) << 1;
        QTest::newRow("1280x1024 at 2") << QSize(1280, 1024) << 2;
    }
    void fitsSmallAndScaledScreens() {
        QFETCH(QSize, screen);
        QFETCH(int, scale);
        QTemporaryDir dir;
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, )"
                                    R"("width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                         .arg(screen.width())
                         .arg(screen.height())
                         .toUtf8());
        config.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config.fileName());
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        environment.insert(QStringLiteral("VELLORA_TEST_SCREEN"),
                           QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("fitsTheScreen")});
        QVERIFY(child.waitForFinished(240000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAll().constData());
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
