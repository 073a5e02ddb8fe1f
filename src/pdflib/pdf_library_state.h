#pragma once

#include "id_source.h"
#include "last_error.h"
#include "link_annotation.h"
#include "open_documents.h"
#include "page_drawing.h"
#include "pdf_document.h"
#include "pdf_printer.h"
#include "pdf_rasterizer.h"
#include "picture_cache.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace vellora {

// What one PdfLibrary holds: its open documents, what is selected in them (document, page, font
// and picture), the password for the next load, its last errors and the parts that do the work.
// Every operation runs through guarded(), the library's one exception boundary.
class PdfLibraryState {
  public:
    OpenDocuments documents;
    IdSource ids;
    QString advancePassword;
    int font = 0;  // ids within the selected document
    int image = 0;
    LastError error;
    QString renderError;          // of printing and rendering
    std::map<int, int> analyses;  // id -> page count
    PageDrawing drawing;
    PdfPrinter printer;
    PdfRasterizer rasterizer;
    PictureCache pictures;

    PdfDocument* document() const { return documents.selected(); }
    PdfDocument::FontEntry* fontEntry() const;
    PdfImage* selectedImage() const;
    void fail(PdfError code, const QString& text) { error.set(code, text); }

    template <typename F>
    auto guarded(F&& operation, QString* alsoInto = nullptr) noexcept {
        return error.guarded(std::forward<F>(operation), alsoInto);
    }
    // An operation on the selected document; its failure result when none is open.
    template <typename F>
    auto onDocument(F&& operation) noexcept {
        using Result = decltype(operation(std::declval<PdfDocument&>()));
        return guarded([&]() -> Result {
            PdfDocument* doc = document();
            return doc ? operation(*doc) : Result{};
        });
    }
    // An operation on the selected page of the selected document; its failure result without.
    template <typename F>
    auto onPage(F&& operation) noexcept {
        using Result = decltype(operation(std::declval<PdfDocument&>(), QPDFObjectHandle()));
        return onDocument([&](PdfDocument& doc) -> Result {
            QPDFObjectHandle page = doc.selectedPage();
            return page.isDictionary() ? operation(doc, page) : Result{};
        });
    }

    using Opener = std::function<std::unique_ptr<PdfDocument>(const QString& password,
                                                              PdfError& error, QString& reason)>;
    // Opens a document with the advance password (used once) and selects it; 1, or 0 with the
    // error.
    int load(const Opener& open);
    // Selects a newly made document; 1, or 0 with the error when there is none.
    int add(std::unique_ptr<PdfDocument> doc, PdfError error, const QString& reason);
    // Adds (or finds) a font of the selected document and selects it; its id, 0 on failure.
    int addFont(const QString& request, const std::function<std::unique_ptr<PdfFont>()>& make);
    // A link over the box on the selected page, with a border in the line colour for options 1.
    int addLink(double left, double top, double width, double height, const LinkTarget& target,
                int options);
};

}  // namespace vellora
