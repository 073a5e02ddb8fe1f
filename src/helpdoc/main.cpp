// Builds the user guide "help.pdf" from its Markdown source at build time: Qt's own Markdown
// reader lays it out and the PDF writer prints it, so the guide needs no tool beyond Qt.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>

namespace {

// Pictures wider than the text column are shown at the column's width, their shape kept.
void fitPictures(QTextDocument& document, double columnWidth) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (!picture.isValid()) continue;
            const QImage image =
                document.resource(QTextDocument::ImageResource, QUrl(picture.name()))
                    .value<QImage>();
            if (image.isNull() || image.width() <= columnWidth) continue;
            picture.setWidth(columnWidth);
            picture.setHeight(columnWidth * image.height() / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: vellora-helpdoc GUIDE.md OUTPUT.pdf\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vellora-helpdoc: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }

    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(args[1]).absolutePath() + '/'));
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setMarkdown(QString::fromUtf8(source.readAll()));

    QSaveFile output(args[2]);
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "vellora-helpdoc: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    {
        QPdfWriter writer(&output);
        writer.setTitle(QStringLiteral("Vellora User Guide"));
        writer.setCreator(QStringLiteral("Vellora"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
        // The document is laid out in points: the column is the page's text width.
        fitPictures(document, writer.pageLayout().paintRect(QPageLayout::Point).width());
        document.print(&writer);
    }
    if (!output.commit()) {
        std::fprintf(stderr, "vellora-helpdoc: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
