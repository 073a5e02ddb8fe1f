#pragma once

#include "atomic_pdf_writer.h"
#include "fonts/pdf_font.h"
#include "id_source.h"
#include "page_canvas.h"
#include "pdf_encryption.h"
#include "pdf_error.h"
#include "pdf_image.h"
#include "update_objects.h"
#include "watermark_groups.h"
#include "watermark_mark.h"
#include "watermark_removal.h"

#include <QByteArray>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vellora {

class BufferedFileSource;
struct LastRevision;
struct SavedPdfExpectation;

// A page turned into a reusable drawing: a form XObject whose space is the page as shown,
// width x height points from the origin.
struct CapturedPage {
    QPDFObjectHandle form;
    double width = 0;
    double height = 0;
};

// One open document with what has been added to it: drawings waiting to be written into its
// pages, fonts, pictures and captured pages (each stored once), the page that drawing goes to,
// and how to protect it on save.
class PdfDocument {
  public:
    // Null when the file cannot be opened, with the error and a readable reason.
    static std::unique_ptr<PdfDocument> open(const QString& path, const QString& password,
                                             PdfError& error, QString& reason);
    // Page n of the file alone, as a document of one page (see copyPageAlone); only what that
    // page needs is read. Errors as for open().
    static std::unique_ptr<PdfDocument> openPage(const QString& path, const QString& password,
                                                 int page, PdfError& error, QString& reason);
    // A document as writeToMemory() wrote it.
    static std::unique_ptr<PdfDocument> fromMemory(const QByteArray& data, QString& error);
    // An empty document (no pages), e.g. for writing a page range.
    static std::unique_ptr<PdfDocument> empty();
    // A document of one blank page of width x height points.
    static std::unique_ptr<PdfDocument> blank(double width, double height);

    QPDF& pdf() { return *m_pdf; }
    bool wasEncrypted() const { return m_wasEncrypted; }

    int pageCount() const;
    // The page count of the file this document came from, as its page tree declares it: for a
    // document of one page of a file, that file's count.
    int sourcePageCount() const;
    QPDFObjectHandle page(int number) const;  // null handle when out of range

    // The page that drawing goes to: page 1 at first, page 1 again when the selected page leaves.
    QPDFObjectHandle selectedPage() const { return m_selectedPage; }
    // Later drawing on it goes to a front layer made on first use.
    bool selectPage(int number);

    // ---- Pages ----
    // Blank page of the given shown size, made indirect but not yet in the page tree.
    QPDFObjectHandle makeBlankPage(double width, double height);
    void insertPage(QPDFObjectHandle page, int before);  // before PageCount()+1 appends
    void removePage(QPDFObjectHandle page);
    // Copies a page of another document (or this one) to the end.
    bool appendCopyOf(PdfDocument& source, int pageNumber);
    // Appends a blank page of the selected page's shown size and selects it; its number.
    int appendBlankPage();
    // count blank pages of the selected page's size before page start.
    bool insertBlankPages(int start, int count);
    // count pages from start (fewer when the document ends first); never all of them.
    bool deletePages(int start, int count);
    // Appends `repeat` copies of pages first..last, without their annotations.
    bool clonePages(int first, int last, int repeat);
    // The selected page's MediaBox becomes [0 0 width height], without other boxes or rotation.
    bool resizeSelectedPage(double width, double height);
    // Moves the selected page's annotations as its content moves when a capture of the page is
    // drawn into the box (left, top, width, height); an annotation is moved once however many
    // pages share it.
    bool fitAnnotationsToBox(double left, double top, double width, double height);
    // Removes the selected page's content and pending drawing.
    bool clearSelectedPage();

    // ---- Captured pages ----
    // Turns page n into a capture and takes the page out of the document; the capture's id, 0
    // when there is no page n or it is the only one (a document keeps at least one page).
    int capturePage(int pageNumber, IdSource& ids);
    const CapturedPage* capture(int id) const;
    // The capture `id` of `owner` as drawn in this document: copied in on first use.
    CapturedPage importCapture(int id, PdfDocument& owner);

    // ---- Fonts, pictures and resources, by library-wide id ----
    struct FontEntry {
        std::unique_ptr<PdfFont> font;
        QPDFObjectHandle dictionary;
    };
    // The font for a request (its kind and name): the one added for it before, so that it is
    // stored (and, embedded, subset) once, or a new one that `make` makes. 0 when make fails.
    int addFont(const QString& request, const std::function<std::unique_ptr<PdfFont>()>& make,
                IdSource& ids);
    FontEntry* font(int id);
    void addImage(int id, std::shared_ptr<const EncodedPicture> picture);
    PdfImage* image(int id);
    QPDFObjectHandle transparencyState(int transparency);
    // The number that names a font, picture or capture (by its library-wide id) among this
    // document's resources: counted in the order of first use within the document, so that a
    // document comes out the same whatever the library did before.
    std::string resourceNumber(int id);

    // ---- Drawing ----
    // The drawing of a page (made on first use).
    PageCanvas& canvas(QPDFObjectHandle page);
    // Writes pending drawing of one page into its content.
    void flushPage(QPDFObjectHandle page);

    // ---- Watermark marks ----
    // The mark of what is drawn and linked from now on (unset: nothing is marked).
    void setWatermarkMark(WatermarkMark mark) { m_mark = std::move(mark); }
    const WatermarkMark& watermarkMark() const { return m_mark; }
    // The optional content group of watermarks in front of or behind the content.
    QPDFObjectHandle watermarkGroup(bool behind);
    // Takes the selected watermarks off every page (removeWatermarks), pending drawing written
    // first; the number of marks taken off.
    int removeWatermarks(const WatermarkSelection& selection);

    // ---- Document-wide settings ----
    void setProtection(const Protection& protection) { m_protection = protection; }
    // Keeps the protection the file was opened with; false (and no protection) when it had none.
    bool keepOriginalProtection();
    // Takes a PDF/A conformance claim out of the metadata (withdrawPdfaClaim); whether there was
    // one.
    bool withdrawPdfaClaim();
    // Whether a signed document that cannot be saved by appending may be rewritten, which
    // invalidates its signatures; otherwise saving it fails.
    void allowBreakingSignatures(bool allow) { m_mayBreakSignatures = allow; }
    void setInformation(const std::string& key, const QString& text);
    QString information(const std::string& key);
    void setOpenAction(const std::vector<QPDFObjectHandle>& destination);

    // ---- Writing ----
    // Writes pending drawing into the pages and the fonts' dictionaries (with the glyphs used so
    // far), so that the pages are complete for copying or writing.
    void finishResources();
    // Writes the document (temp file + rename); false with a reason on failure.
    bool save(const QString& path, QString& error);
    // Writes the document into a file that waits to replace the target, and reads it back
    // (checkSavedPdf). A document read from a file that opened cleanly is saved by appending: the
    // file's bytes first, as they are, then what changed (so signatures stay valid for the
    // revision they sign); any other is written completely: a file that would not open again with
    // the document's pages and protection is never pending. Nothing is pending on failure (error
    // says why). The file takes the permission bits and group of the file the document was read
    // from, if any (else the target's).
    PendingFile writePending(const QString& path, QString& error);
    // Writes the document into memory, unprotected (for the process's own use, never a file).
    bool writeToMemory(QByteArray& data, QString& error);

  private:
    PdfDocument() = default;

    void flushAll();
    void forgetPage(QPDFObjectHandle page);
    // Keeps another document's data alive while this one refers to it.
    void keepAlive(const std::shared_ptr<QPDF>& other);
    QPDFObjectHandle newFontDictionary();
    // Made sound for writing: what the writer copies from the file as it was read must let the
    // written file open again.
    void readyForWriting();
    // Why the document cannot be saved by appending to its file; empty when it can.
    QString whyNotAppendable();
    // The update to append to the file, as bytes.
    std::string appendedUpdate(const LastRevision& base);
    // Raises the catalog's /Version where what was added needs a later one than the file's.
    void declareVersionNeeded();
    PendingFile writeAppendedPending(const QString& path, const LastRevision& base,
                                     const PendingFileOptions& options, QString& error);
    // Streams this document made, by their data, so equal page drawings share one stream.
    QPDFObjectHandle sharedStream(const std::string& data, bool alike);
    PageCanvas::StreamMaker streamMaker();

    std::shared_ptr<QPDF> m_pdf;
    QString m_sourcePath;  // the file it was read from; empty when made in memory
    std::shared_ptr<BufferedFileSource> m_source;  // that file, open; null when made in memory
    OpenedObjects m_opened;  // its catalog and pages as read, to tell what an update must hold
    bool m_mayBreakSignatures = false;
    std::string m_openPassword;  // the form of the password that opened the file
    QByteArray m_memory;         // what m_pdf reads from, when it was loaded from memory
    bool m_wasEncrypted = false;
    int m_sourcePageCount = 0;
    int m_layerIds = 0;
    Protection m_protection;
    QPDFObjectHandle m_selectedPage;
    WatermarkMark m_mark;
    QPDFObjectHandle m_watermarkGroups[2];  // in front, behind; found or made on first use
    std::map<int, FontEntry> m_fonts;
    std::map<QString, int> m_fontsByRequest;  // kind and name asked for -> font id
    std::map<int, PdfImage> m_images;
    std::map<int, CapturedPage> m_captures;
    std::map<int, QPDFObjectHandle> m_foreignCaptures;  // captures of other documents, copied in
    std::set<QPDFObjGen> m_fittedAnnotations;  // fitted to a scaled page; other pages may share
    // Objects of the file known to be changed in place: the metadata, and the pages drawn on
    // (their fingerprints need no comparing).
    std::set<QPDFObjGen> m_changedInPlace;
    std::map<QPDFObjGen, PageCanvas> m_canvases;
    std::map<int, QPDFObjectHandle> m_transparencyStates;
    std::map<int, int> m_resourceNumbers;  // library-wide id -> number within the document
    std::unordered_map<std::string, QPDFObjectHandle> m_madeStreams;
    size_t m_madeStreamBytes = 0;
    std::vector<std::shared_ptr<QPDF>> m_kept;
};

}  // namespace vellora
