#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

class QBuffer;
class QPdfDocument;

namespace vellora {

// Read-only page pictures of a PDF file through Qt PDF. Needs a QGuiApplication.
class PageRenderer {
  public:
    PageRenderer();
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    bool open(const QString& path, const QString& password);  // DAOpenFileReadOnly
    // A document in memory, as the library itself wrote it (unprotected).
    bool openData(const QByteArray& data);
    int pageCount() const;
    QSizeF pageSizePoints(int page) const;      // page from 1, as shown (rotation applied)
    QImage render(int page, double dpi) const;  // null image on failure
    // The page stretched to `size` pixels, on paper of the given colour.
    QImage render(int page, const QSize& size, const QColor& paper) const;
    bool renderToJpeg(int page, double dpi, const QString& path) const;  // DARenderPageToFile
    QString lastError() const;

  private:
    std::unique_ptr<QBuffer> m_data;  // what m_document reads from, for a document in memory
    std::unique_ptr<QPdfDocument> m_document;
    mutable QString m_lastError;
};

}  // namespace vellora
