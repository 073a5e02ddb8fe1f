#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

#include "pdflib/atomic_pdf_writer.h"
#include "pdflib/pdf_error.h"

namespace vellora {

class PdfLibraryState;

// The PDF component: several open documents, each with pages that can be drawn on, saved,
// printed and rendered. Results are 1 for success and 0 for failure unless told otherwise; page
// numbers start at 1; ids of documents, fonts, images, captured pages and layers are positive.
//
// Coordinates are in points, those of the page as a reader shows it: origin at the bottom-left
// corner of the visible page (CropBox, else MediaBox), x to the right, y upwards, upright
// whatever the page's /Rotate. Angles are degrees, anticlockwise.
//
// One instance per thread; nothing in it is shared between threads.
class PdfLibrary {
  public:
    PdfLibrary();
    ~PdfLibrary();
    PdfLibrary(const PdfLibrary&) = delete;
    PdfLibrary& operator=(const PdfLibrary&) = delete;

    // ---- Documents ----
    // Password tried (as user, then owner password) by the next LoadFromFile only.
    void SetAdvancePassword(const QString& password);
    // 1 = loaded and selected. On failure LastErrorCode() is PdfError::PasswordNeeded when a
    // password is needed or the given one is wrong, PdfError::Failed for a missing, unreadable or
    // damaged file.
    int LoadFromFile(const QString& path);
    int SelectedDocument() const;  // 0 when none
    int SelectDocument(int documentId);
    int RemoveDocument(int documentId);  // the next open document (if any) becomes selected
    int DocumentCount() const;
    // Writes the selected document through a temporary file in the target folder renamed over
    // the target, so a failed save leaves the target as it was. The written file is opened again
    // before it may replace the target: one that would not open with the document's page count
    // and protection fails the save. It takes the permission bits (and group) of the file the
    // document was read from. 0 on failure (LastErrorText()).
    int SaveToFile(const QString& path);
    // Writes the selected document like SaveToFile, but leaves the new file waiting beside the
    // target: the target changes only when the caller commits it. Nothing is pending on failure
    // (LastErrorText()).
    PendingFile SaveToPendingFile(const QString& path);
    // Appends copies of pages of another open document, e.g. "1,3,5-7," (pages from 1).
    int CopyPageRanges(int sourceDocumentId, const QString& ranges);
    // Keys: 1 Author, 2 Title, 3 Subject, 4 Keywords, 5 Creator, 6 Producer.
    int SetInformation(int key, const QString& text);
    QString GetInformation(int key) const;
    // type 0: XYZ at (a, b) with the zoom; 1: Fit; 2: XYZ with the zoom, position unchanged;
    // 3: FitH at top b; 4: FitR a, b, c, d. Zoom in percent.
    int SetOpenActionDestinationFull(int page, double zoom, int type, double a, double b, double c,
                                     double d);
    // Flags (0/1) in this order: print, copy text and graphics, change the document, add or
    // change notes, fill form fields, copy for accessibility, assemble, print in high resolution.
    // Returns the permission value for Encrypt.
    int EncodePermissions(int print, int copy, int change, int notes, int fillForms,
                          int accessibility, int assemble, int printHighResolution);
    // Protect the selected document on its next save. Strength 0: RC4 40-bit, 1: RC4 128-bit,
    // 2: AES 128-bit, 3: AES 256-bit.
    int Encrypt(const QString& ownerPassword, const QString& userPassword, int strength,
                int permissions);
    // Save the selected document with the protection it was opened with, unchanged (same
    // passwords, method and permissions), even when it was opened with the user password.
    // 1 when it was protected, 0 when it was not (it is then saved unprotected).
    int KeepOriginalProtection();
    // 1 when the selected document was read from a protected file.
    int IsEncrypted() const;
    // Takes a PDF/A conformance claim out of the selected document's metadata (see
    // withdrawPdfaClaim): 1 when it claimed conformance, 0 when not or on failure.
    int WithdrawPdfaClaim();
    // 1: a signed document that cannot be saved by appending is rewritten, its signatures
    // broken; 0 (the default): saving it fails instead. 1 when a document is selected.
    int AllowBreakingSignatures(int allow);
    // New pictures are stored compressed (they always are); kept for callers that set it.
    int CompressImages(int compress);

    // ---- Pages ----
    int PageCount() const;
    int SelectPage(int page);
    double PageWidth() const;  // of the selected page as shown (rotation applied)
    double PageHeight() const;
    // Sets the selected page's MediaBox to [0 0 w h] (no CropBox, no rotation).
    int SetPageDimensions(double width, double height);
    // Appends a blank page of the selected page's shown size, selects it; returns its number.
    int NewPage();
    // Inserts count blank pages before page start (start = PageCount()+1 appends).
    int InsertPages(int start, int count);
    // Removes count pages from start (fewer when the document ends first); a document keeps at
    // least one page, so removing them all fails.
    int DeletePages(int start, int count);
    // Appends `repeat` copies of pages first..last after the last page. The copies show the
    // pages' content without their annotations, which belong to the original pages.
    int ClonePages(int first, int last, int repeat);
    // Turns page n into a reusable drawing and takes it out of the document; returns the
    // capture id (0 on failure, also for a document's only page). A capture is stored once
    // however often it is drawn, and may be drawn into another open document too.
    int CapturePage(int page);
    // Draws the capture so that its shown page fills the box (left, top, width, height).
    int DrawCapturedPage(int captureId, double left, double top, double width, double height);
    // Moves and scales the selected page's annotations (form fields, links, notes...) as
    // DrawCapturedPage draws a capture of that page into the box (left, top, width, height), so
    // that they stay over the content they belong to.
    int FitAnnotationsToBox(double left, double top, double width, double height);

    // ---- Layers (of the selected page) ----
    // A page starts with one layer, its existing content. Drawing goes to the selected layer, by
    // default a layer in front of everything (made when first drawn into). Position 1 is the
    // bottom. Existing content is kept in its own graphics state.
    int NewLayer();  // a new layer in front; returns its id
    int SelectLayer(int layerId);
    int LayerCount() const;
    int MoveLayer(int layerId, int position);
    int CombineLayers();
    // Removes the selected page's content and pending drawing; annotations and resources stay.
    int ClearPageContent();

    // ---- Drawing state ----
    int SetTransparency(int transparency);  // 0 opaque ... 100 invisible
    int SetLineWidth(double width);
    int SetLineDash(double dash, double gap);  // 0, 0: solid
    int SetLineColor(double red, double green, double blue);
    int SetFillColor(double red, double green, double blue);
    int SetTextColor(double red, double green, double blue);
    int SetTextSize(double size);
    int SetTextUnderline(int underline);

    // ---- Drawing ----
    int DrawText(double left, double baseline, const QString& text);
    int DrawRotatedText(double left, double baseline, double angle, const QString& text);
    int DrawLine(double x1, double y1, double x2, double y2);
    // options: 0 outline, 1 filled, 2 filled and outlined.
    int DrawRoundedBox(double left, double top, double width, double height, double radius,
                       int options);
    // Centre (x, y), full width and height.
    int DrawEllipse(double x, double y, double width, double height, int options);
    // The selected image with its bottom-left corner at (left, bottom), turned about it.
    int DrawRotatedImage(double left, double bottom, double width, double height, double angle);
    double GetTextWidth(const QString& text) const;  // selected font at the text size
    double GetTextHeight() const;
    double GetTextSize() const;

    // ---- Fonts (per document) ----
    int AddStandardFont(int number);  // 0..13; returns the font id, also selected
    int AddTrueTypeFont(const QString& nameWithStyle, int embed);
    int AddSubsettedFont(const QString& nameWithStyle, int charset, const QString& characters);
    int SelectFont(int fontId);
    QString FontName() const;
    // Text is kept as Unicode; these return it unchanged for callers written for the round trip.
    QString GetSubsetString(const QString& text) const;
    QString ToPDFUnicode(const QString& text) const;

    // ---- Images (per document) ----
    int AddImageFromFile(const QString& path, int options);  // image id, also selected; 0 fails
    int SelectImage(int imageId);
    int ImageWidth() const;  // pixels
    int ImageHeight() const;
    // Pixels of the selected image whose colour lies within the range (each 0..1) are drawn
    // transparent from now on.
    int SetImageMask(double red1, double green1, double blue1, double red2, double green2,
                     double blue2);

    // ---- Links (on the selected page; box given by left, top, width, height) ----
    // options 1: a border in the line colour; 0: no border.
    int AddLinkToWeb(double left, double top, double width, double height, const QString& address,
                     int options);
    // Goes to `page` of this document, scrolled so that `position` (y) is at the top.
    int AddLinkToPage(double left, double top, double width, double height, int page,
                      double position, int options);
    int AddLinkToFile(double left, double top, double width, double height, const QString& path,
                      int page, double position, int newWindow, int options);

    // ---- Watermark marks ----
    // What is drawn on the selected document from now on, and the links added to it, belong to
    // the watermark `name` of `kind` (its kind word): drawing is marked content of the watermark
    // artifact kind, in the optional content group of watermarks in front of the page content
    // (placement 1) or behind it (placement 2); links carry the watermark in their name. An empty
    // kind: what follows is not marked. 1 when a document is selected.
    int MarkWatermark(const QString& name, const QString& kind, int placement);
    // Takes off the selected document, on every page, what was drawn under marks (see
    // MarkWatermark) with the resources only it used, the links, and the optional content
    // groups once no mark is left; only the marks of the named watermarks when `only` is not
    // empty. The number of marks taken off (0: there were none), -1 on failure (LastErrorText()).
    int RemoveWatermarks(const QStringList& only);

    // ---- Printing ----
    int PrintOptions(int scaling, int rotate, const QString& title);
    // Prints pages first..last of the selected document to a CUPS destination (empty: default).
    int PrintDocument(const QString& printer, int first, int last, int options);
    QString LastRenderError() const;

    // ---- Analysis and rendering ----
    int AnalyseFile(const QString& path, const QString& password);  // analysis id, 0 on failure
    int LastErrorCode() const;      // a PdfError value: 0 none, 404 password needed, 1 other
    QString LastErrorText() const;  // readable reason of the last failure (never a password)
    QString GetAnalysisInfo(int analysisId, int item) const;  // item 9: page count
    int DeleteAnalysis(int analysisId);
    // Opens a file for page pictures until the library goes; its handle, 0 on failure.
    int DAOpenFileReadOnly(const QString& path, const QString& password);
    int DAFindPage(int handle, int page) const;  // page ref, 0 fails
    int DARenderPageToFile(int handle, int pageRef, int options, double dpi, const QString& path);

    // ---- Documents in memory (previews) ----
    // Loads page `page` of a file alone, as a new document of that one page that keeps the
    // file's document information; only what the page needs is read, however long the file.
    // The advance password and the errors are those of LoadFromFile. 1 = loaded and selected.
    int LoadPageFromFile(const QString& path, int page);
    // Page count of the file the selected document came from, as its page tree declares it:
    // for a document loaded by LoadPageFromFile the whole file's, otherwise PageCount().
    int SourcePageCount() const;
    // A new document of one blank page of width x height points, selected. Returns 1.
    int NewDocument(double width, double height);
    // Writes the selected document, with what is drawn on it, into memory, unprotected (for this
    // process only). Empty on failure (LastErrorText()).
    QByteArray SaveToMemory();
    // Loads a document written by SaveToMemory. 1 = loaded and selected.
    int LoadFromMemory(const QByteArray& data);
    // Renders page n of the selected document, with what is drawn on it, stretched to `size`
    // pixels over paper of the given colour, link borders included. Null on failure
    // (LastRenderError()).
    QImage RenderPageToImage(int page, const QSize& size, const QColor& paper);

  private:
    std::unique_ptr<PdfLibraryState> d;
};

}  // namespace vellora
