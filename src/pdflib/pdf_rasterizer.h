#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <map>
#include <memory>

#include "id_source.h"
#include "page_renderer.h"

namespace vellora {

class PdfDocument;

// Page pictures: of files opened read-only under a handle, and of documents being edited, with
// what is drawn on them. Failures give the reason in `error`.
class PdfRasterizer {
  public:
    // The handle of the opened file, 0 on failure.
    int openFile(const QString& path, const QString& password, IdSource& ids, QString& error);
    // `page` when the file of `handle` has it, else 0.
    int findPage(int handle, int page) const;
    // Page `page` at `dpi` as a JPEG file; false on failure (with a reason when the file was open).
    bool renderToJpeg(int handle, int page, double dpi, const QString& path, QString& error);
    // Page `page` of the document stretched to `size` pixels over paper of the given colour,
    // link borders included; null on failure.
    static QImage renderPage(PdfDocument& doc, int page, const QSize& size, const QColor& paper,
                             QString& error);

  private:
    std::map<int, std::unique_ptr<PageRenderer>> m_files;
};

}  // namespace vellora
