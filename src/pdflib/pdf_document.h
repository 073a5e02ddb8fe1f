#pragma once

#include "atomic_pdf_writer.h"
#include "fonts/pdf_font.h"
#include "page_canvas.h"
#include "pdf_image.h"

#include <QByteArray>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vellora {

// A page turned into a reusable drawing: a form XObject whose space is the page as shown,
// width x height points from the origin.
struct CapturedPage {
    QPDFObjectHandle form;
    double width = 0;
    double height = 0;
};

// How a document is protected when it is written.
struct Protection {
    enum class Kind { None, AsOpened, New };
    Kind kind = Kind::None;
    QString ownerPassword;
    QString userPassword;
    int strength = 1;  // 0 RC4 40, 1 RC4 128, 2 AES 128, 3 AES 256
    int permissions = -4;
};

// One open document with what has been added to it: drawings waiting to be written into its
// pages, fonts, pictures and captured pages (each stored once), and how to protect it on save.
class PdfDocument {
  public:
    // Null when the file cannot be opened; errorCode 404 when the password is needed or wrong,
    // 1 otherwise, with a readable reason.
    static std::unique_ptr<PdfDocument> open(const QString& path, const QString& password,
                                             int& errorCode, QString& error);
    // Page n of the file alone, as a document of one page (see copyPageAlone); only what that
    // page needs is read. Errors as for open().
    static std::unique_ptr<PdfDocument> openPage(const QString& path, const QString& password,
                                                 int page, int& errorCode, QString& error);
    // A document as writeToMemory() wrote it.
    static std::unique_ptr<PdfDocument> fromMemory(const QByteArray& data, QString& error);
    // An empty document (no pages), e.g. for writing a page range.
    static std::unique_ptr<PdfDocument> empty();

    QPDF& pdf() { return *pdf_; }
    const std::shared_ptr<QPDF>& sharedPdf() const { return pdf_; }
    bool wasEncrypted() const { return wasEncrypted_; }

    int pageCount() const;
    // The page count of the file this document came from, as its page tree declares it: for a
    // document of one page of a file, that file's count.
    int sourcePageCount() const;
    QPDFObjectHandle page(int number) const;  // null handle when out of range

    // The drawing of a page (made on first use).
    PageCanvas& canvas(QPDFObjectHandle page);
    // Writes pending drawing of one page / all pages into their content.
    void flushPage(QPDFObjectHandle page);
    void flushAll();
    void forgetPage(QPDFObjectHandle page);

    // Blank page of the given shown size, made indirect but not yet in the page tree.
    QPDFObjectHandle makeBlankPage(double width, double height);
    void insertPage(QPDFObjectHandle page, int before);  // before PageCount()+1 appends
    void removePage(QPDFObjectHandle page);
    // Copies a page of another document (or this one) to the end.
    bool appendCopyOf(PdfDocument& source, int pageNumber);

    CapturedPage capture(int pageNumber);

    // Resources stored once per document.
    QPDFObjectHandle transparencyState(int transparency);
    QPDFObjectHandle newFontDictionary();

    // The number that names a font, picture or capture (by its library-wide id) among this
    // document's resources: counted in the order of first use within the document, so that a
    // document comes out the same whatever the library did before.
    std::string resourceNumber(int id);

    // Keeps another document's data alive while this one refers to it.
    void keepAlive(const std::shared_ptr<QPDF>& other);

    Protection protection;

    void setInformation(const std::string& key, const QString& text);
    QString information(const std::string& key);

    // Fonts, pictures and captures by library-wide id.
    struct FontEntry {
        std::unique_ptr<PdfFont> font;
        QPDFObjectHandle dictionary;
    };
    std::map<int, FontEntry> fonts;
    std::map<QString, int> fontsByRequest;  // kind and name asked for -> font id
    std::map<int, PdfImage> images;
    std::map<int, CapturedPage> captures;
    std::map<int, QPDFObjectHandle> foreignCaptures;  // captures of other documents, copied in

    // Writes pending drawing into the pages and the fonts' dictionaries (with the glyphs used so
    // far), so that the pages are complete for copying or writing.
    void finishResources();

    // Writes the document (temp file + rename); false with a reason on failure.
    bool save(const QString& path, QString& error);
    // Writes the document completely into a file that waits to replace the target, and reads it
    // back (checkSavedPdf): a file that would not open again with the document's pages and
    // protection is never pending. Nothing is pending on failure (error says why). The file takes
    // the permission bits and group of the file the document was read from, if any (else the
    // target's).
    PendingFile writePending(const QString& path, QString& error);
    // Writes the document into memory, unprotected (for the process's own use, never a file).
    bool writeToMemory(QByteArray& data, QString& error);

  private:
    PdfDocument() = default;

    // Made sound for writing: what the writer copies from the file as it was read must let the
    // written file open again.
    void readyForWriting();

    std::shared_ptr<QPDF> pdf_;
    QString sourcePath_;        // the file it was read from; empty when made in memory
    std::string openPassword_;  // the form of the password that opened the file
    QByteArray memory_;         // what pdf_ reads from, when it was loaded from memory
    bool wasEncrypted_ = false;
    int sourcePageCount_ = 0;
    int layerIds_ = 0;
    std::map<QPDFObjGen, PageCanvas> canvases_;
    std::map<int, QPDFObjectHandle> transparencyStates_;
    std::map<int, int> resourceNumbers_;  // library-wide id -> number within the document
    // Streams this document made, by their data, so equal page drawings share one stream.
    QPDFObjectHandle sharedStream(const std::string& data, bool alike);
    PageCanvas::StreamMaker streamMaker();
    std::unordered_map<std::string, QPDFObjectHandle> madeStreams_;
    size_t madeStreamBytes_ = 0;
    std::vector<std::shared_ptr<QPDF>> kept_;
};

}  // namespace vellora
