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
#include <optional>
#include <utility>

namespace vellora {

// What one PdfLibrary holds: its open documents, what is selected in them (document, page, font
// and picture), the password for the next load, its last errors and the parts that do the work.
// Every operation runs through guarded(), the library's one exception boundary.
class PdfLibraryState {
  public:
    // The parts that do the work.
    OpenDocuments& documents() { return m_documents; }
    IdSource& ids() { return m_ids; }
    PageDrawing& drawing() { return m_drawing; }
    PdfPrinter& printer() { return m_printer; }
    PdfRasterizer& rasterizer() { return m_rasterizer; }
    PictureCache& pictures() { return m_pictures; }

    // The password the next load tries, once.
    void setAdvancePassword(const QString& password) { m_advancePassword = password; }

    PdfDocument* document() const { return m_documents.selected(); }
    // The selected font and picture: ids within the selected document.
    int selectedFontId() const { return m_font; }
    void selectFont(int id) { m_font = id; }
    PdfDocument::FontEntry* fontEntry() const;
    int selectedImageId() const { return m_image; }
    void selectImage(int id) { m_image = id; }
    PdfImage* selectedImage() const;
    // Adds a picture to the document under a new id and selects it; the id.
    int addImage(PdfDocument& doc, std::shared_ptr<const EncodedPicture> picture);

    // Analyses by id, each with the page count it found.
    int addAnalysis(int pageCount);
    std::optional<int> analysedPageCount(int id) const;
    bool removeAnalysis(int id) { return m_analyses.erase(id) > 0; }

    const LastError& error() const { return m_error; }
    void fail(PdfError code, const QString& text) { m_error.set(code, text); }
    // The last error of printing and rendering, kept apart from the library's last error.
    const QString& renderError() const { return m_renderError; }

    template <typename F>
    auto guarded(F&& operation, QString* alsoInto = nullptr) noexcept {
        return m_error.guarded(std::forward<F>(operation), alsoInto);
    }
    // A printing or rendering operation: it is given the render error to set, which an exception
    // sets too.
    template <typename F>
    auto rendering(F&& operation) noexcept {
        return guarded([&] { return operation(m_renderError); }, &m_renderError);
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

  private:
    OpenDocuments m_documents;
    IdSource m_ids;
    QString m_advancePassword;
    int m_font = 0;
    int m_image = 0;
    LastError m_error;
    QString m_renderError;
    std::map<int, int> m_analyses;  // id -> page count
    PageDrawing m_drawing;
    PdfPrinter m_printer;
    PdfRasterizer m_rasterizer;
    PictureCache m_pictures;
};

}  // namespace vellora
