#include "pdflib/page_renderer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QSaveFile>

#include <cmath>

#include "pdflib/file_analysis.h"

namespace vellora {

namespace {

// Far above any screen or print preview; keeps a wrong resolution from allocating gigabytes.
constexpr qint64 kMaxRenderPixels = 200'000'000;

QString loadErrorText(QPdfDocument::Error error) {
    switch (error) {
        case QPdfDocument::Error::None:
            return {};
        case QPdfDocument::Error::FileNotFound:
            return QStringLiteral("File not found");
        case QPdfDocument::Error::InvalidFileFormat:
            return QStringLiteral("The file is not a readable PDF document");
        case QPdfDocument::Error::IncorrectPassword:
            return QStringLiteral("A password is needed");
        case QPdfDocument::Error::UnsupportedSecurityScheme:
            return QStringLiteral("The document's protection is not supported");
        default:
            return QStringLiteral("The document could not be opened");
    }
}

}  // namespace

PageRenderer::PageRenderer() = default;

PageRenderer::~PageRenderer() {
    document_.reset();  // before the buffer it reads from
}

bool PageRenderer::open(const QString& path, const QString& password) {
    document_.reset();
    data_.reset();
    // Qt PDF leaks what it allocated when a load fails; files it would refuse are told apart
    // first, which also gives the same reasons (and the same 404 rule) as the document list.
    const PdfFileAnalysis analysis = analysePdfFile(path, password);
    if (analysis.error != PdfError::None) {
        lastError_ = analysis.errorText;
        return false;
    }
    auto document = std::make_unique<QPdfDocument>();
    document->setPassword(password);
    const QPdfDocument::Error error = document->load(path);
    if (error != QPdfDocument::Error::None || document->pageCount() < 1) {
        lastError_ = error == QPdfDocument::Error::None
                         ? QStringLiteral("The document has no pages")
                         : loadErrorText(error);
        return false;
    }
    document_ = std::move(document);
    lastError_.clear();
    return true;
}

bool PageRenderer::openData(const QByteArray& data) {
    document_.reset();
    data_ = std::make_unique<QBuffer>();
    data_->setData(data);
    data_->open(QIODevice::ReadOnly);
    auto document = std::make_unique<QPdfDocument>();
    // A buffer holds all its data, so the document is ready when load() returns.
    document->load(data_.get());
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) {
        lastError_ = loadErrorText(document->error());
        if (lastError_.isEmpty()) lastError_ = QStringLiteral("The document has no pages");
        data_.reset();
        return false;
    }
    document_ = std::move(document);
    lastError_.clear();
    return true;
}

int PageRenderer::pageCount() const {
    return document_ ? document_->pageCount() : 0;
}

QSizeF PageRenderer::pageSizePoints(int page) const {
    if (page < 1 || page > pageCount()) return {};
    return document_->pagePointSize(page - 1);
}

QImage PageRenderer::render(int page, double dpi) const {
    if (!(dpi > 0)) {
        lastError_ = QStringLiteral("Invalid resolution");
        return {};
    }
    const QSizeF points = pageSizePoints(page);
    const double width = std::round(points.width() * dpi / 72.0);
    const double height = std::round(points.height() * dpi / 72.0);
    if (width * height > double(kMaxRenderPixels)) {
        lastError_ = QStringLiteral("The page picture would be too large or empty");
        return {};
    }
    return render(page, QSize(static_cast<int>(width), static_cast<int>(height)), Qt::white);
}

QImage PageRenderer::render(int page, const QSize& size, const QColor& paper) const {
    if (!document_) {
        lastError_ = QStringLiteral("No document is open");
        return {};
    }
    if (page < 1 || page > pageCount()) {
        lastError_ = QStringLiteral("Page %1 does not exist").arg(page);
        return {};
    }
    if (size.width() < 1 || size.height() < 1 ||
        qint64(size.width()) * size.height() > kMaxRenderPixels) {
        lastError_ = QStringLiteral("The page picture would be too large or empty");
        return {};
    }
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QImage rendered = document_->render(page - 1, size, options);
    if (rendered.isNull()) {
        lastError_ = QStringLiteral("Page %1 could not be rendered").arg(page);
        return {};
    }
    // Pages are rendered onto transparency; the paper shows through (JPEG has no alpha anyway).
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(paper);
    QPainter painter(&picture);
    painter.drawImage(0, 0, rendered);
    painter.end();
    lastError_.clear();
    return picture;
}

bool PageRenderer::renderToJpeg(int page, double dpi, const QString& path) const {
    const QImage image = render(page, dpi);
    if (image.isNull()) return false;
    // The picture replaces the previous one only once it is completely written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError_ = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!image.save(&file, "JPG", 90)) {
        file.cancelWriting();
        lastError_ = QStringLiteral("Cannot write %1 as a JPEG picture").arg(path);
        return false;
    }
    if (!file.commit()) {
        lastError_ = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString PageRenderer::lastError() const {
    return lastError_;
}

}  // namespace vellora
