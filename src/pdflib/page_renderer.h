#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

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
    int pageCount() const;
    QSizeF pageSizePoints(int page) const;      // page from 1, as shown (rotation applied)
    QImage render(int page, double dpi) const;  // null image on failure
    bool renderToJpeg(int page, double dpi, const QString& path) const;  // DARenderPageToFile
    QString lastError() const;

  private:
    std::unique_ptr<QPdfDocument> document_;
    mutable QString lastError_;
};

}  // namespace vellora
