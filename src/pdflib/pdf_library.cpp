/*
 * Exposes a flat API that returns plain ints, doubles and strings over the PDF documents held by
 * the shared PdfLibraryState d. Most calls go through d->onDocument, d->onPage or d->guarded,
 * which run a lambda on the selected document or page. Failures are recorded with d->fail and read
 * back through LastErrorCode and LastErrorText. Drawing uses the colours, widths and text size
 * kept in d->drawing(), plus the font and image ids selected on d, so SelectFont or SelectImage
 * comes before the draw that uses them. Printing, rendering and the rasterizer go through
 * d->rendering, whose error LastRenderError reports.
 */
#include "pdf_library.h"

#include "file_analysis.h"
#include "open_action.h"
#include "page_ranges.h"
#include "pdf_library_state.h"
#include "pdf_permissions.h"

namespace vellora {

namespace {

const QString kNoDocument = QStringLiteral("No document is open");

// Keys 1 to 6 map in order, so 3 gives /Subject. Any other key gives null, which SetInformation
// returns as 0 and GetInformation as an empty string.
const char* informationKey(int key) {
    static const char* const keys[] = {"/Author",   "/Title",   "/Subject",
                                       "/Keywords", "/Creator", "/Producer"};
    return key >= 1 && key <= 6 ? keys[key - 1] : nullptr;
}

}  // namespace

PdfLibrary::PdfLibrary() : d(std::make_unique<PdfLibraryState>()) {}
PdfLibrary::~PdfLibrary() = default;

// ---- Documents ----

void PdfLibrary::SetAdvancePassword(const QString& password) {
    d->guarded([&] { d->setAdvancePassword(password); });
}

int PdfLibrary::LoadFromFile(const QString& path) {
    return d->load([&](const QString& password, PdfError& code, QString& reason) {
        return PdfDocument::open(path, password, code, reason);
    });
}

int PdfLibrary::SelectedDocument() const {
    return d->documents().selectedId();
}

int PdfLibrary::SelectDocument(int documentId) {
    // The bool from the document list becomes 1 or 0.
    return d->documents().select(documentId) ? 1 : 0;
}

int PdfLibrary::RemoveDocument(int documentId) {
    return d->guarded([&] { return d->documents().remove(documentId) ? 1 : 0; });
}

int PdfLibrary::DocumentCount() const {
    return d->documents().count();
}

// Goes through SaveToPendingFile, which already records a failed write, so here only a failed
// commit is recorded.
int PdfLibrary::SaveToFile(const QString& path) {
    return d->onDocument([&](PdfDocument&) {
        PendingFile pending = SaveToPendingFile(path);
        QString error;
        if (!pending.isPending()) return 0;
        if (!commitNow(pending, error)) {
            d->fail(PdfError::Failed, error);
            return 0;
        }
        return 1;
    });
}

PendingFile PdfLibrary::SaveToPendingFile(const QString& path) {
    // The file from writePending comes back uncommitted, and the caller commits it. On failure an
    // empty PendingFile is returned and its error recorded.
    return d->guarded([&] {
        PdfDocument* doc = d->document();
        if (doc == nullptr) {
            d->fail(PdfError::Failed, kNoDocument);
            return PendingFile{};
        }
        QString error;
        PendingFile pending = doc->writePending(path, error);
        if (!pending.isPending()) d->fail(PdfError::Failed, error);
        return pending;
    });
}

// Ranges are parsed against the source's page count, and the listed pages are appended in the
// order given. The source may be the selected document itself. Ranges that list no page give 0.
int PdfLibrary::CopyPageRanges(int sourceDocumentId, const QString& ranges) {
    return d->onDocument([&](PdfDocument& doc) {
        PdfDocument* source = d->documents().find(sourceDocumentId);
        if (source == nullptr) return 0;
        const std::vector<int> pages = parsePageRanges(ranges, source->pageCount());
        for (int n : pages) doc.appendCopyOf(*source, n);
        return pages.empty() ? 0 : 1;
    });
}

int PdfLibrary::SetInformation(int key, const QString& text) {
    return d->onDocument([&](PdfDocument& doc) {
        const char* name = informationKey(key);
        if (name != nullptr) doc.setInformation(name, text);
        return name != nullptr;
    });
}

QString PdfLibrary::GetInformation(int key) const {
    return d->onDocument([&](PdfDocument& doc) {
        const char* name = informationKey(key);
        return name ? doc.information(name) : QString();
    });
}

int PdfLibrary::SetOpenActionDestinationFull(int page, double zoom, int type, double a, double b,
                                             double c, double e) {
    // A page number with no page dictionary returns false and leaves the open action as it was.
    // type goes through openViewOf, and a, b, c and e are passed on unchanged.
    return d->onDocument([&](PdfDocument& doc) {
        QPDFObjectHandle target = doc.page(page);
        if (!target.isDictionary()) return false;
        doc.setOpenAction(openDestination(target, zoom, openViewOf(type), a, b, c, e));
        return true;
    });
}

int PdfLibrary::EncodePermissions(int print, int copy, int change, int notes, int fillForms,
                                  int accessibility, int assemble, int printHighResolution) {
    // Any nonzero flag counts as granted; the encoded int is the form Encrypt takes as its
    // permissions.
    return PdfPermissions{
        print != 0,     copy != 0,          change != 0,   notes != 0,
        fillForms != 0, accessibility != 0, assemble != 0, printHighResolution != 0}
        .encoded();
}

int PdfLibrary::Encrypt(const QString& ownerPassword, const QString& userPassword, int strength,
                        int permissions) {
    return d->onDocument([&](PdfDocument& doc) {
        // Strength 0 to 3 is cast straight to Encryption: 0 is 40-bit RC4, 1 is 128-bit RC4, 2 is
        // AES-128 and 3 is AES-256. Any other value changes nothing. A new protection makes
        // whyNotAppendable refuse appending, so the save rewrites the whole file.
        if (strength < 0 || strength > 3) return false;
        doc.setProtection({Protection::Kind::New, ownerPassword, userPassword,
                           static_cast<Encryption>(strength), permissions});
        return true;
    });
}

int PdfLibrary::KeepOriginalProtection() {
    return d->onDocument([&](PdfDocument& doc) { return doc.keepOriginalProtection(); });
}

int PdfLibrary::WithdrawPdfaClaim() {
    return d->onDocument([&](PdfDocument& doc) { return doc.withdrawPdfaClaim() ? 1 : 0; });
}

// Without this, writePending refuses to save a certified document, or a signed one that has to be
// rewritten instead of appended.
int PdfLibrary::AllowBreakingSignatures(int allow) {
    return d->onDocument([&](PdfDocument& doc) {
        doc.allowBreakingSignatures(allow != 0);
        return 1;
    });
}

int PdfLibrary::IsEncrypted() const {
    return d->onDocument([&](PdfDocument& doc) { return doc.wasEncrypted(); });
}

// The argument is ignored; the result only tells whether a document is open.
int PdfLibrary::CompressImages(int) {
    return d->document() ? 1 : 0;
}

// ---- Pages ----

int PdfLibrary::PageCount() const {
    return d->onDocument([&](PdfDocument& doc) { return doc.pageCount(); });
}

int PdfLibrary::SelectPage(int page) {
    return d->onDocument([&](PdfDocument& doc) { return doc.selectPage(page); });
}

double PdfLibrary::PageWidth() const {
    return d->onPage([](PdfDocument&, QPDFObjectHandle page) { return shownPage(page).width; });
}

double PdfLibrary::PageHeight() const {
    return d->onPage([](PdfDocument&, QPDFObjectHandle page) { return shownPage(page).height; });
}

int PdfLibrary::SetPageDimensions(double width, double height) {
    return d->onDocument([&](PdfDocument& doc) { return doc.resizeSelectedPage(width, height); });
}

int PdfLibrary::NewPage() {
    // The returned page count is also the new page's number, since it goes last.
    return d->onDocument([&](PdfDocument& doc) { return doc.appendBlankPage(); });
}

int PdfLibrary::InsertPages(int start, int count) {
    return d->onDocument([&](PdfDocument& doc) { return doc.insertBlankPages(start, count); });
}

int PdfLibrary::DeletePages(int start, int count) {
    // Returns false where the deletion would remove every page.
    return d->onDocument([&](PdfDocument& doc) { return doc.deletePages(start, count); });
}

int PdfLibrary::ClonePages(int first, int last, int repeat) {
    return d->onDocument([&](PdfDocument& doc) { return doc.clonePages(first, last, repeat); });
}

int PdfLibrary::CapturePage(int page) {
    return d->onDocument([&](PdfDocument& doc) { return doc.capturePage(page, d->ids()); });
}

int PdfLibrary::DrawCapturedPage(int captureId, double left, double top, double width,
                                 double height) {
    return d->onDocument([&](PdfDocument& doc) {
        CapturedPage captured = d->documents().captureFor(doc, captureId);
        // A capture whose form is not a stream, or whose size is not positive, is refused before
        // anything is drawn.
        if (!captured.form.isStream() || captured.width <= 0 || captured.height <= 0) return false;
        return d->drawing().capturedPage(doc, captureId, captured, left, top, width, height);
    });
}

int PdfLibrary::FitAnnotationsToBox(double left, double top, double width, double height) {
    return d->onDocument(
        [&](PdfDocument& doc) { return doc.fitAnnotationsToBox(left, top, width, height); });
}

// ---- Layers ----

int PdfLibrary::NewLayer() {
    return d->onPage(
        [&](PdfDocument& doc, QPDFObjectHandle page) { return doc.canvas(page).newLayer(); });
}

int PdfLibrary::SelectLayer(int layerId) {
    return d->onPage([&](PdfDocument& doc, QPDFObjectHandle page) {
        return doc.canvas(page).selectLayer(layerId);
    });
}

int PdfLibrary::LayerCount() const {
    return d->onPage(
        [&](PdfDocument& doc, QPDFObjectHandle page) { return doc.canvas(page).layerCount(); });
}

int PdfLibrary::MoveLayer(int layerId, int position) {
    return d->onPage([&](PdfDocument& doc, QPDFObjectHandle page) {
        return doc.canvas(page).moveLayer(layerId, position);
    });
}

int PdfLibrary::CombineLayers() {
    // Combining is done by flushing the selected page, and the call reports 1 once the flush
    // returns.
    return d->onPage([](PdfDocument& doc, QPDFObjectHandle page) {
        doc.flushPage(page);
        return 1;
    });
}

int PdfLibrary::ClearPageContent() {
    return d->onDocument([&](PdfDocument& doc) { return doc.clearSelectedPage(); });
}

// ---- Drawing state ----

int PdfLibrary::SetTransparency(int transparency) {
    return d->drawing().setTransparency(transparency);
}

int PdfLibrary::SetLineWidth(double width) {
    return d->drawing().setLineWidth(width);
}

int PdfLibrary::SetLineDash(double dash, double gap) {
    return d->drawing().setLineDash(dash, gap);
}

int PdfLibrary::SetLineColor(double red, double green, double blue) {
    return d->drawing().setLineColor({red, green, blue});
}

int PdfLibrary::SetFillColor(double red, double green, double blue) {
    return d->drawing().setFillColor({red, green, blue});
}

int PdfLibrary::SetTextColor(double red, double green, double blue) {
    return d->drawing().setTextColor({red, green, blue});
}

int PdfLibrary::SetTextSize(double size) {
    return d->drawing().setTextSize(size);
}

int PdfLibrary::SetTextUnderline(int underline) {
    return d->drawing().setUnderline(underline != 0);
}

// ---- Drawing ----

int PdfLibrary::DrawText(double left, double baseline, const QString& text) {
    // Plain text is rotated text at angle 0.
    return DrawRotatedText(left, baseline, 0, text);
}

int PdfLibrary::DrawRotatedText(double left, double baseline, double angle, const QString& text) {
    return d->onDocument([&](PdfDocument& doc) {
        // The font comes from the id selected on d; when the document has no such font, nothing is
        // drawn and 0 is returned.
        const int fontId = d->selectedFontId();
        PdfDocument::FontEntry* font = doc.font(fontId);
        return font && d->drawing().text(doc, fontId, *font, left, baseline, angle, text);
    });
}

int PdfLibrary::DrawLine(double x1, double y1, double x2, double y2) {
    return d->onDocument([&](PdfDocument& doc) { return d->drawing().line(doc, x1, y1, x2, y2); });
}

int PdfLibrary::DrawRoundedBox(double left, double top, double width, double height, double radius,
                               int options) {
    return d->onDocument([&](PdfDocument& doc) {
        return d->drawing().roundedBox(doc, left, top, width, height, radius, paintModeOf(options));
    });
}

int PdfLibrary::DrawEllipse(double x, double y, double width, double height, int options) {
    return d->onDocument([&](PdfDocument& doc) {
        return d->drawing().ellipse(doc, x, y, width, height, paintModeOf(options));
    });
}

int PdfLibrary::DrawRotatedImage(double left, double bottom, double width, double height,
                                 double angle) {
    return d->onDocument([&](PdfDocument& doc) {
        const int imageId = d->selectedImageId();
        PdfImage* image = doc.image(imageId);
        return image &&
               d->drawing().image(doc, imageId, *image, left, bottom, width, height, angle);
    });
}

double PdfLibrary::GetTextWidth(const QString& text) const {
    // Measured at the current text size of the drawing state; with no selected font the width is
    // 0.
    return d->guarded([&] {
        PdfDocument::FontEntry* font = d->fontEntry();
        return font ? font->font->textWidth(text, d->drawing().textSize()) : 0.0;
    });
}

double PdfLibrary::GetTextHeight() const {
    return d->guarded([&] {
        PdfDocument::FontEntry* font = d->fontEntry();
        return font ? font->font->textHeight(d->drawing().textSize()) : 0.0;
    });
}

double PdfLibrary::GetTextSize() const {
    return d->drawing().textSize();
}

// ---- Fonts ----

int PdfLibrary::AddStandardFont(int number) {
    // The key prefix keeps the kinds apart: "s:" standard, "t:" TrueType not embedded, "e:"
    // embedded subset.
    return d->addFont(QStringLiteral("s:%1").arg(number),
                      [number] { return makeStandardFont(number); });
}

int PdfLibrary::AddTrueTypeFont(const QString& nameWithStyle, int embed) {
    const QString name = nameWithStyle.trimmed();
    if (embed == 0) {
        return d->addFont(QStringLiteral("t:") + name, [&] { return makeTrueTypeFont(name); });
    }
    // Embedded: the same family and style as a subset font.
    const QString family = name.left(name.indexOf(QLatin1Char('{'))).trimmed();
    return d->addFont(QStringLiteral("e:") + family, [&] { return makeSubsettedFont(family, {}); });
}

// The integer argument is ignored; the key includes the full trimmed name with its style.
int PdfLibrary::AddSubsettedFont(const QString& nameWithStyle, int, const QString& characters) {
    const QString name = nameWithStyle.trimmed();
    return d->addFont(QStringLiteral("e:") + name,
                      [&] { return makeSubsettedFont(name, characters); });
}

int PdfLibrary::SelectFont(int fontId) {
    return d->onDocument([&](PdfDocument& doc) {
        if (doc.font(fontId) == nullptr) return 0;
        d->selectFont(fontId);
        return 1;
    });
}

QString PdfLibrary::FontName() const {
    return d->guarded([&] {
        PdfDocument::FontEntry* font = d->fontEntry();
        return font ? font->font->name() : QString();
    });
}

QString PdfLibrary::GetSubsetString(const QString& text) const {
    // The text is returned unchanged, and ToPDFUnicode below does the same.
    return text;
}

QString PdfLibrary::ToPDFUnicode(const QString& text) const {
    return text;
}

// ---- Images ----

int PdfLibrary::AddImageFromFile(const QString& path, int) {
    return d->onDocument([&](PdfDocument& doc) {
        QString error;
        // A picture that cannot be loaded records its error and gives 0; the integer argument is
        // ignored.
        std::shared_ptr<const EncodedPicture> picture = d->pictures().load(path, error);
        if (!picture) {
            d->fail(PdfError::Failed, error);
            return 0;
        }
        return d->addImage(doc, std::move(picture));
    });
}

int PdfLibrary::SelectImage(int imageId) {
    return d->onDocument([&](PdfDocument& doc) {
        if (doc.image(imageId) == nullptr) return 0;
        d->selectImage(imageId);
        return 1;
    });
}

int PdfLibrary::ImageWidth() const {
    PdfImage* image = d->selectedImage();
    return image ? image->width() : 0;
}

int PdfLibrary::ImageHeight() const {
    PdfImage* image = d->selectedImage();
    return image ? image->height() : 0;
}

int PdfLibrary::SetImageMask(double red1, double green1, double blue1, double red2, double green2,
                             double blue2) {
    // Works on the selected image without d->onDocument. Channels run 0 to 1 and become 0 to 255
    // levels in PdfImage.
    PdfImage* image = d->selectedImage();
    if (image != nullptr) image->setMaskRange(red1, green1, blue1, red2, green2, blue2);
    return image ? 1 : 0;
}

// ---- Links ----

// ---- Watermark marks ----

int PdfLibrary::MarkWatermark(const QString& name, const QString& kind, int placement) {
    PdfDocument* doc = d->document();
    if (doc == nullptr) return 0;
    // Only placement 2 sets the third field; any other value clears it.
    doc->setWatermarkMark({name.toStdString(), kind.toStdString(), placement == 2});
    return 1;
}

int PdfLibrary::RemoveWatermarks(const QStringList& only) {
    PdfDocument* doc = d->document();
    // Failure returns -1, so it stays apart from the int that removeWatermarks returns.
    if (doc == nullptr) return d->fail(PdfError::Failed, QStringLiteral("no document is open")), -1;
    WatermarkSelection selection;
    for (const QString& name : only) selection.names.insert(name.toStdString());
    try {
        return doc->removeWatermarks(selection);
    } catch (const std::exception& e) {
        d->fail(PdfError::Failed, QString::fromLocal8Bit(e.what()));
        return -1;
    }
}

int PdfLibrary::AddLinkToWeb(double left, double top, double width, double height,
                             const QString& address, int options) {
    LinkTarget target;
    target.kind = LinkTarget::Kind::Web;
    target.address = address;
    return d->addLink(left, top, width, height, target, options);
}

int PdfLibrary::AddLinkToPage(double left, double top, double width, double height, int page,
                              double position, int options) {
    return d->onDocument([&](PdfDocument& doc) {
        LinkTarget target;
        target.kind = LinkTarget::Kind::Page;
        target.page = doc.page(page);
        if (!target.page.isDictionary()) return 0;
        const ShownPage shown = shownPage(target.page);
        // position becomes a page-space top only on an unrotated page; on a rotated page
        // target.top keeps its default.
        if (shown.rotation == 0) target.top = shown.toPageSpace.mapY(0, position);
        return d->addLink(left, top, width, height, target, options);
    });
}

int PdfLibrary::AddLinkToFile(double left, double top, double width, double height,
                              const QString& path, int page, double position, int newWindow,
                              int options) {
    LinkTarget target;
    target.kind = LinkTarget::Kind::File;
    target.address = path;
    // The page number and position for a file link are kept as given, with no conversion into page
    // space.
    target.pageNumber = page;
    target.top = position;
    target.newWindow = newWindow != 0;
    return d->addLink(left, top, width, height, target, options);
}

// ---- Printing ----

int PdfLibrary::PrintOptions(int, int, const QString& title) {
    // Both integer arguments are ignored; only the title is kept for printing.
    d->printer().setTitle(title);
    return 1;
}

int PdfLibrary::PrintDocument(const QString& printer, int first, int last, int) {
    return d->rendering([&](QString& renderError) {
        PdfDocument* doc = d->document();
        // The error starts as kNoDocument, so with no document that text reaches LastRenderError.
        // A successful print clears the render error.
        QString error = kNoDocument;
        const bool printed = doc && d->printer().print(*doc, printer, first, last, error);
        renderError = printed ? QString() : error;
        return printed ? 1 : 0;
    });
}

QString PdfLibrary::LastRenderError() const {
    return d->renderError();
}

// ---- Analysis and rendering ----

int PdfLibrary::AnalyseFile(const QString& path, const QString& password) {
    return d->guarded([&] {
        const PdfFileAnalysis analysis = analysePdfFile(path, password);
        // d->fail is called on success too, with PdfError::None, so the last error also follows a
        // successful analysis.
        d->fail(analysis.error, analysis.errorText);
        if (analysis.error != PdfError::None) return 0;
        return d->addAnalysis(analysis.pageCount);
    });
}

int PdfLibrary::LastErrorCode() const {
    return static_cast<int>(d->error().code());
}

QString PdfLibrary::LastErrorText() const {
    return d->error().text();
}

QString PdfLibrary::GetAnalysisInfo(int analysisId, int item) const {
    return d->guarded([&] {
        const std::optional<int> pages = d->analysedPageCount(analysisId);
        // Only item 9 answers, with the analysed page count; any other item, or an unknown id,
        // gives an empty string.
        return !pages || item != 9 ? QString() : QString::number(*pages);
    });
}

int PdfLibrary::DeleteAnalysis(int analysisId) {
    return d->removeAnalysis(analysisId) ? 1 : 0;
}

int PdfLibrary::DAOpenFileReadOnly(const QString& path, const QString& password) {
    return d->rendering([&](QString& renderError) {
        // Files opened here stay with the rasterizer, apart from the document list, and take their
        // handles from d->ids().
        return d->rasterizer().openFile(path, password, d->ids(), renderError);
    });
}

int PdfLibrary::DAFindPage(int handle, int page) const {
    return d->rasterizer().findPage(handle, page);
}

int PdfLibrary::DARenderPageToFile(int handle, int pageRef, int, double dpi, const QString& path) {
    return d->rendering([&](QString& renderError) {
        // The third argument is ignored; the page is written as a JPEG at the given dpi.
        return d->rasterizer().renderToJpeg(handle, pageRef, dpi, path, renderError);
    });
}

// ---- Documents in memory ----

int PdfLibrary::LoadPageFromFile(const QString& path, int page) {
    return d->load([&](const QString& password, PdfError& code, QString& reason) {
        return PdfDocument::openPage(path, password, page, code, reason);
    });
}

int PdfLibrary::SourcePageCount() const {
    const PdfDocument* doc = d->document();
    return doc ? doc->sourcePageCount() : 0;
}

int PdfLibrary::NewDocument(double width, double height) {
    // A new blank document is added with an empty error code and text.
    return d->guarded([&] { return d->add(PdfDocument::blank(width, height), {}, {}); });
}

QByteArray PdfLibrary::SaveToMemory() {
    // writeToMemory always writes with a default Protection, so the bytes are never encrypted. On
    // failure the error is recorded and an empty array is returned.
    return d->onDocument([&](PdfDocument& doc) {
        QByteArray data;
        QString error;
        if (!doc.writeToMemory(data, error)) d->fail(PdfError::Failed, error);
        return data;
    });
}

int PdfLibrary::LoadFromMemory(const QByteArray& data) {
    return d->guarded([&] {
        QString error;
        // A document that cannot be read is recorded as PdfError::Failed with the reason from
        // fromMemory.
        return d->add(PdfDocument::fromMemory(data, error), PdfError::Failed, error);
    });
}

QImage PdfLibrary::RenderPageToImage(int page, const QSize& size, const QColor& paper) {
    return d->rendering([&](QString& renderError) {
        PdfDocument* doc = d->document();
        QString error = kNoDocument;
        // A null image marks failure, and its text goes to LastRenderError; a rendered page clears
        // it.
        const QImage picture =
            doc ? PdfRasterizer::renderPage(*doc, page, size, paper, error) : QImage();
        renderError = picture.isNull() ? error : QString();
        return picture;
    });
}

}  // namespace vellora
