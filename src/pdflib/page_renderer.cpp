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
    m_document.reset();  // before the buffer it reads from
}

bool PageRenderer::open(const QString& path, const QString& password) {
    m_document.reset();
    m_data.reset();
    // Qt PDF leaks what it allocated when a load fails; files it would refuse are told apart
    // first, which also gives the same reasons (and the same 404 rule) as the document list.
    const PdfFileAnalysis analysis = analysePdfFile(path, password);
    if (analysis.error != PdfError::None) {
        m_lastError = analysis.errorText;
        return false;
    }
    auto document = std::make_unique<QPdfDocument>();
    document->setPassword(password);
    const QPdfDocument::Error error = document->load(path);
    if (error != QPdfDocument::Error::None || document->pageCount() < 1) {
        m_lastError = error == QPdfDocument::Error::None
                          ? QStringLiteral("The document has no pages")
                          : loadErrorText(error);
        return false;
    }
    m_document = std::move(document);
    m_lastError.clear();
    return true;
}

bool PageRenderer::openData(const QByteArray& data) {
    m_document.reset();
    m_data = std::make_unique<QBuffer>();
    m_data->setData(data);
    m_data->open(QIODevice::ReadOnly);
    auto document = std::make_unique<QPdfDocument>();
    // A buffer holds all its data, so the document is ready when load() returns.
    document->load(m_data.get());
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) {
        m_lastError = loadErrorText(document->error());
        if (m_lastError.isEmpty()) m_lastError = QStringLiteral("The document has no pages");
        m_data.reset();
        return false;
    }
    m_document = std::move(document);
    m_lastError.clear();
    return true;
}

int PageRenderer::pageCount() const {
    return m_document ? m_document->pageCount() : 0;
}

QSizeF PageRenderer::pageSizePoints(int page) const {
    if (page < 1 || page > pageCount()) return {};
    return m_document->pagePointSize(page - 1);
}

QImage PageRenderer::render(int page, double dpi) const {
    if (!(dpi > 0)) {
        m_lastError = QStringLiteral("Invalid resolution");
        return {};
    }
    const QSizeF points = pageSizePoints(page);
    const double width = std::round(points.width() * dpi / 72.0);
    const double height = std::round(points.height() * dpi / 72.0);
    if (width * height > double(kMaxRenderPixels)) {
        m_lastError = QStringLiteral("The page picture would be too large or empty");
        return {};
    }
    return render(page, QSize(static_cast<int>(width), static_cast<int>(height)), Qt::white);
}

QImage PageRenderer::render(int page, const QSize& size, const QColor& paper) const {
    if (!m_document) {
        m_lastError = QStringLiteral("No document is open");
        return {};
    }
    if (page < 1 || page > pageCount()) {
        m_lastError = QStringLiteral("Page %1 does not exist").arg(page);
        return {};
    }
    if (size.width() < 1 || size.height() < 1 ||
        qint64(size.width()) * size.height() > kMaxRenderPixels) {
        m_lastError = QStringLiteral("The page picture would be too large or empty");
        return {};
    }
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QImage rendered = m_document->render(page - 1, size, options);
    if (rendered.isNull()) {
        m_lastError = QStringLiteral("Page %1 could not be rendered").arg(page);
        return {};
    }
    // Pages are rendered onto transparency; the paper shows through (JPEG has no alpha anyway).
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(paper);
    QPainter painter(&picture);
    painter.drawImage(0, 0, rendered);
    painter.end();
    m_lastError.clear();
    return picture;
}

bool PageRenderer::renderToJpeg(int page, double dpi, const QString& path) const {
    const QImage image = render(page, dpi);
    if (image.isNull()) return false;
    // The picture replaces the previous one only once it is completely written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (!image.save(&file, "JPG", 90)) {
        file.cancelWriting();
        m_lastError = QStringLiteral("Cannot write %1 as a JPEG picture").arg(path);
        return false;
    }
    // A write the disk cut short shows only in flush(): commit() would still put the truncated
    // picture in place.
    if (!file.flush() || !file.commit()) {
        file.cancelWriting();
        m_lastError = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString PageRenderer::lastError() const {
    return m_lastError;
}

}  // namespace vellora
