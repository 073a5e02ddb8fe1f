/*
 * Opens, makes and edits one qpdf document and keeps the state that belongs to it. The factory
 * functions build the QPDF and select page 1. Drawing collects in one PageCanvas per page, keyed
 * by object id, until flushPage or flushAll writes it into content streams; the pages written are
 * recorded in m_changedInPlace. Fonts, pictures, transparency states and captures are kept in
 * per-document maps so each is stored once. Objects copied from another document keep that
 * document's QPDF alive through keepAlive. Page numbers start at 1 throughout.
 */
#include "pdf_document.h"

#include "declared_page_count.h"
#include "pdf_opening.h"
#include "pdfa_claim.h"
#include "qpdf_reason.h"
#include "single_page_copy.h"
#include "stored_stream.h"

#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>

namespace vellora {

std::unique_ptr<PdfDocument> PdfDocument::open(const QString& path, const QString& password,
                                               PdfError& error, QString& reason) {
    OpenedPdf opened = openPdfFile(path, password);
    error = opened.error;
    if (!opened.pdf) {
        reason = QStringLiteral("%1: %2").arg(path, opened.errorText);
        return nullptr;
    }
    std::unique_ptr<PdfDocument> document(new PdfDocument);
    try {
        // Reading the page list can throw on a damaged file; the catch below turns that into a
        // Failed error with a reason.
        if (opened.pdf->getAllPages().empty()) {
            error = PdfError::Failed;
            reason = QStringLiteral("%1: The document has no pages").arg(path);
            return nullptr;
        }
        document->m_opened = OpenedObjects::of(*opened.pdf);
    } catch (const std::exception& e) {
        error = PdfError::Failed;
        reason = QStringLiteral("%1: %2").arg(path, damagedFileReason(e));
        return nullptr;
    }
    // The opened file's parts move into the document only once every check has passed; each
    // earlier return drops them with the half-built document.
    document->m_wasEncrypted = opened.pdf->isEncrypted();
    document->m_openPassword = std::move(opened.password);
    document->m_sourcePath = path;
    document->m_source = std::move(opened.source);
    document->m_pdf = std::move(opened.pdf);
    document->m_selectedPage = document->page(1);
    return document;
}

std::unique_ptr<PdfDocument> PdfDocument::openPage(const QString& path, const QString& password,
                                                   int page, PdfError& error, QString& reason) {
    OpenedPdf opened = openPdfFile(path, password);
    error = opened.error;
    if (!opened.pdf) {
        reason = QStringLiteral("%1: %2").arg(path, opened.errorText);
        return nullptr;
    }
    try {
        QPDFObjectHandle found = findPage(*opened.pdf, page);
        // A null or non-dictionary handle means the file has no such page.
        if (!found.isDictionary()) {
            error = PdfError::Failed;
            reason = QStringLiteral("%1: the document has no page %2").arg(path).arg(page);
            return nullptr;
        }
        std::unique_ptr<PdfDocument> document(new PdfDocument);
        document->m_pdf = copyPageAlone(*opened.pdf, found);
        document->m_selectedPage = document->page(1);
        // A declared count below 1 falls back to the number of pages qpdf itself finds in the
        // file.
        document->m_sourcePageCount = declaredPageCount(*opened.pdf);
        if (document->m_sourcePageCount < 1) {
            document->m_sourcePageCount = static_cast<int>(opened.pdf->getAllPages().size());
        }
        return document;
    } catch (const std::exception& e) {
        error = PdfError::Failed;
        reason = QStringLiteral("%1: damaged or not a PDF file (%2)").arg(path, qpdfReason(e));
        return nullptr;
    }
}

std::unique_ptr<PdfDocument> PdfDocument::fromMemory(const QByteArray& data, QString& error) {
    std::unique_ptr<PdfDocument> document(new PdfDocument);
    // qpdf reads from the pointer it is given, so the bytes are kept in the document for as long
    // as m_pdf uses them.
    document->m_memory = data;
    document->m_pdf = std::make_shared<QPDF>();
    document->m_pdf->setSuppressWarnings(true);
    try {
        document->m_pdf->processMemoryFile("memory", document->m_memory.constData(),
                                           static_cast<size_t>(document->m_memory.size()));
        if (document->m_pdf->getAllPages().empty()) {
            error = QStringLiteral("the document has no pages");
            return nullptr;
        }
        document->m_selectedPage = document->page(1);
    } catch (const std::exception& e) {
        error = QStringLiteral("damaged document in memory (%1)").arg(qpdfReason(e));
        return nullptr;
    }
    return document;
}

std::unique_ptr<PdfDocument> PdfDocument::empty() {
    std::unique_ptr<PdfDocument> document(new PdfDocument);
    document->m_pdf = std::make_shared<QPDF>();
    // The result has no pages and no selected page (a null handle) until pages are added.
    document->m_pdf->emptyPDF();
    return document;
}

std::unique_ptr<PdfDocument> PdfDocument::blank(double width, double height) {
    std::unique_ptr<PdfDocument> document = empty();
    // With no pages yet, before=1 is out of range (pageCount() is 0), so insertPage appends.
    document->insertPage(document->makeBlankPage(width, height), 1);
    document->m_selectedPage = document->page(1);
    return document;
}

int PdfDocument::pageCount() const {
    return static_cast<int>(m_pdf->getAllPages().size());
}

int PdfDocument::sourcePageCount() const {
    // Only openPage sets m_sourcePageCount; every other document reports its own count.
    return m_sourcePageCount > 0 ? m_sourcePageCount : pageCount();
}

QPDFObjectHandle PdfDocument::page(int number) const {
    const auto& pages = m_pdf->getAllPages();
    // For example, 0 or pageCount()+1 gives a null handle rather than throwing.
    if (number < 1 || number > static_cast<int>(pages.size())) return {};
    return pages[static_cast<size_t>(number - 1)];
}

PageCanvas& PdfDocument::canvas(QPDFObjectHandle page) {
    auto it = m_canvases.find(page.getObjGen());
    if (it == m_canvases.end()) {
        // Every canvas gets the same layer-id counter, so layer ids stay distinct across all pages
        // of the document.
        it = m_canvases.emplace(page.getObjGen(), PageCanvas(page, &m_layerIds)).first;
    }
    return it->second;
}

void PdfDocument::flushPage(QPDFObjectHandle page) {
    auto it = m_canvases.find(page.getObjGen());
    if (it == m_canvases.end()) return;
    if (it->second.hasDrawing()) {
        // Only this page is written, so the predicate that flushAll uses to mark operations drawn
        // on several pages answers false for all of them. The canvas is dropped afterwards whether
        // or not it drew anything.
        it->second.writeInto(streamMaker(), [](const std::string&) { return false; });
        m_changedInPlace.insert(it->first);
    }
    m_canvases.erase(it);
}

PageCanvas::StreamMaker PdfDocument::streamMaker() {
    return [this](const std::string& data, bool alike) { return sharedStream(data, alike); };
}

QPDFObjectHandle PdfDocument::sharedStream(const std::string& data, bool alike) {
    // What only one page draws (its page number) is never looked for again: remembering it would
    // only make the table grow with the document.
    if (!alike) return newStoredStream(*m_pdf, data);
    // Bounded, so that pages that all differ cannot make the table grow without end.
    constexpr size_t kRemembered = 8 << 20;
    // Equal data drawn alike on several pages gets the stream already made for it.
    auto known = m_madeStreams.find(data);
    if (known != m_madeStreams.end()) return known->second;
    QPDFObjectHandle stream = newStoredStream(*m_pdf, data);
    // Once 8 MiB (8 << 20 bytes) of data is remembered, new streams are still made but not
    // entered. Later copies of that data then get streams of their own.
    if (m_madeStreamBytes + data.size() <= kRemembered) {
        m_madeStreamBytes += data.size();
        m_madeStreams.emplace(data, stream);
    }
    return stream;
}

void PdfDocument::flushAll() {
    // Operations drawn alike on several pages (a picture, a shape, a fixed text) go into streams
    // that all those pages share; only what differs (a page number) costs each page its own.
    // Counted by hash to keep memory low: a collision only gives an operation a stream of its
    // own, and streams are still matched on their full data.
    const std::hash<std::string> hash;
    // Each operation's hash is counted once per time it is listed on any canvas, across all
    // pending pages; for example, a logo drawn on pages 2 and 5 counts 2.
    std::unordered_map<size_t, int> uses;
    for (const auto& [id, canvas] : m_canvases) {
        canvas.forEachOperation([&](const std::string& operation) { ++uses[hash(operation)]; });
    }
    // An operation counts as shared only when its hash was seen more than once.
    const auto shared = [&](const std::string& operation) {
        auto it = uses.find(hash(operation));
        return it != uses.end() && it->second > 1;
    };
    for (auto& [id, canvas] : m_canvases) {
        if (canvas.hasDrawing()) {
            canvas.writeInto(streamMaker(), shared);
            m_changedInPlace.insert(id);
        }
    }
    m_canvases.clear();
}

void PdfDocument::forgetPage(QPDFObjectHandle page) {
    // Drops the page's pending drawing without writing it.
    m_canvases.erase(page.getObjGen());
}

QPDFObjectHandle PdfDocument::makeBlankPage(double width, double height) {
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    // Each side is at least 1 point (a width of 0 becomes 1) and is stored with 4 decimals; the
    // origin is 0 0.
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                        QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                        QPDFObjectHandle::newReal(std::max(width, 1.0), 4),
                        QPDFObjectHandle::newReal(std::max(height, 1.0), 4)}));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return m_pdf->makeIndirectObject(page);
}

void PdfDocument::insertPage(QPDFObjectHandle page, int before) {
    // An out-of-range `before` appends. With 3 pages, before=2 inserts ahead of the current page
    // 2, while before=0 or 4 appends.
    if (before >= 1 && before <= pageCount()) {
        m_pdf->addPageAt(page, true, this->page(before));
    } else {
        m_pdf->addPage(page, false);
    }
}

void PdfDocument::removePage(QPDFObjectHandle page) {
    forgetPage(page);
    // The page is compared with the selection before removal, because afterwards page numbers
    // shift. Removing the last page leaves a null selection.
    const bool wasSelected = page.getObjGen() == m_selectedPage.getObjGen();
    m_pdf->removePage(page);
    if (wasSelected) m_selectedPage = this->page(1);
}

bool PdfDocument::appendCopyOf(PdfDocument& source, int pageNumber) {
    QPDFObjectHandle original = source.page(pageNumber);
    if (!original.isDictionary()) return false;
    // Pending drawing is written first so that the copy includes it.
    source.flushPage(original);
    // Inherited boxes and resources must travel with the copy.
    source.pdf().pushInheritedAttributesToPage();
    // Within the same document, the page object is copied as it is; from another document, it is
    // first copied over through copyForeignObject.
    QPDFObjectHandle local = original;
    if (&source != this) {
        local = m_pdf->copyForeignObject(original);
        keepAlive(source.m_pdf);
    }
    // The shallow copy is a new page dictionary, so the original page is left unchanged. /Parent
    // goes because addPage links the copy into this tree.
    QPDFObjectHandle copy = local.shallowCopy();
    copy.removeKey("/Parent");
    // An annotation belongs to one page; a copy within the document leaves them to the original.
    if (&source == this) copy.removeKey("/Annots");
    m_pdf->addPage(m_pdf->makeIndirectObject(copy), false);
    return true;
}

int PdfDocument::capturePage(int pageNumber, IdSource& ids) {
    QPDFObjectHandle page = this->page(pageNumber);
    if (pageCount() < 2 || !page.isDictionary()) return 0;
    // Pending drawing is written first so that it becomes part of the capture.
    flushPage(page);
    const ShownPage shown = shownPage(page);
    QPDFPageObjectHelper helper(page);

    QPDFObjectHandle form = m_pdf->newStream();
    QPDFObjectHandle contents = page.getKey("/Contents");
    if (contents.isStream()) {
        // One stream: its encoded data is reused as it is.
        QPDFObjectHandle dict = contents.getDict();
        // The encoded bytes and their /Filter and /DecodeParms move together, so the data is never
        // decoded.
        form.replaceStreamData(contents.getRawStreamData(), dict.getKey("/Filter"),
                               dict.getKey("/DecodeParms"));
    } else {
        std::string data;
        // The streams of a content array are decoded and joined with a newline between them, so
        // the last token of one stream cannot merge with the first of the next. Items that are not
        // streams are skipped, and missing contents give an empty form.
        if (contents.isArray()) {
            for (auto& item : contents.aitems()) {
                if (!item.isStream()) continue;
                auto buffer = item.getStreamData(qpdf_dl_generalized);
                data.append(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
                data.push_back('\n');
            }
        }
        storeStreamData(form, data);
    }
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                                 shown.llx, shown.lly, shown.urx, shown.ury)));
    // The inverse of toPageSpace makes content written in the page's own coordinates appear in the
    // shown-page space that CapturedPage's width and height describe.
    const Affine m = shown.toPageSpace.inverted();
    dict.replaceKey("/Matrix", QPDFObjectHandle::newFromMatrix(
                                   QPDFObjectHandle::Matrix(m.a, m.b, m.c, m.d, m.e, m.f)));
    // Inherited resources count too. An indirect dictionary is shared as it is; a direct one is
    // copied shallowly so the form holds its own dictionary.
    QPDFObjectHandle resources = helper.getAttribute("/Resources", false);
    dict.replaceKey("/Resources",
                    resources.isDictionary()
                        ? (resources.isIndirect() ? resources : resources.shallowCopy())
                        : QPDFObjectHandle::newDictionary());
    // Drawn translucent, the page blends as one picture rather than object by object.
    QPDFObjectHandle group = QPDFObjectHandle::newDictionary();
    group.replaceKey("/S", QPDFObjectHandle::newName("/Transparency"));
    dict.replaceKey("/Group", group);

    // The form keeps its own handles to the content data and resources, so removing the page
    // leaves the capture whole.
    removePage(page);
    const int id = ids.next();
    m_captures.emplace(id, CapturedPage{form, shown.width, shown.height});
    return id;
}

const CapturedPage* PdfDocument::capture(int id) const {
    auto it = m_captures.find(id);
    return it == m_captures.end() ? nullptr : &it->second;
}

CapturedPage PdfDocument::importCapture(int id, PdfDocument& owner) {
    // at() throws when `owner` has no capture with this id.
    CapturedPage captured = owner.m_captures.at(id);
    auto copied = m_foreignCaptures.find(id);
    // The form is copied in only on first use for each id; later calls reuse that copy and the
    // owner's QPDF is kept alive.
    if (copied == m_foreignCaptures.end()) {
        copied = m_foreignCaptures.emplace(id, m_pdf->copyForeignObject(captured.form)).first;
        keepAlive(owner.m_pdf);
    }
    captured.form = copied->second;
    return captured;
}

QPDFObjectHandle PdfDocument::transparencyState(int transparency) {
    transparency = std::clamp(transparency, 0, 100);
    auto it = m_transparencyStates.find(transparency);
    if (it != m_transparencyStates.end()) return it->second;
    // For example, transparency 30 gives alpha 0.7, used for both stroking (/CA) and filling
    // (/ca). Values are cached per clamped percentage.
    const double alpha = (100 - transparency) / 100.0;
    QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
    state.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
    state.replaceKey("/CA", QPDFObjectHandle::newReal(alpha, 2));
    state.replaceKey("/ca", QPDFObjectHandle::newReal(alpha, 2));
    state = m_pdf->makeIndirectObject(state);
    m_transparencyStates.emplace(transparency, state);
    return state;
}

int PdfDocument::addFont(const QString& request,
                         const std::function<std::unique_ptr<PdfFont>()>& make, IdSource& ids) {
    auto known = m_fontsByRequest.find(request);
    // A request seen before returns the same id without calling make.
    if (known != m_fontsByRequest.end()) return known->second;
    std::unique_ptr<PdfFont> font = make();
    // A failed make is not remembered, so the same request will call make again.
    if (!font) return 0;
    const int id = ids.next();
    // The font dictionary is made indirect now, holding only /Type, so pages can refer to it
    // before it is filled.
    m_fonts.emplace(id, FontEntry{std::move(font), newFontDictionary()});
    m_fontsByRequest.emplace(request, id);
    return id;
}

PdfDocument::FontEntry* PdfDocument::font(int id) {
    auto it = m_fonts.find(id);
    return it == m_fonts.end() ? nullptr : &it->second;
}

void PdfDocument::addImage(int id, std::shared_ptr<const EncodedPicture> picture) {
    m_images.emplace(id, PdfImage(*m_pdf, std::move(picture)));
}

PdfImage* PdfDocument::image(int id) {
    auto it = m_images.find(id);
    return it == m_images.end() ? nullptr : &it->second;
}

QPDFObjectHandle PdfDocument::newFontDictionary() {
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    return m_pdf->makeIndirectObject(font);
}

std::string PdfDocument::resourceNumber(int id) {
    // `next` is computed before the insert, and emplace leaves a known id alone. Ids 42, 7, 42
    // give "1", "2", "1".
    const int next = static_cast<int>(m_resourceNumbers.size()) + 1;
    return std::to_string(m_resourceNumbers.emplace(id, next).first->second);
}

void PdfDocument::keepAlive(const std::shared_ptr<QPDF>& other) {
    // The document's own QPDF and ones already kept are not added again.
    if (other == m_pdf) return;
    if (std::find(m_kept.begin(), m_kept.end(), other) == m_kept.end()) m_kept.push_back(other);
}

void PdfDocument::setInformation(const std::string& key, const QString& text) {
    QPDFObjectHandle trailer = m_pdf->getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A missing or non-dictionary /Info is replaced by a new indirect dictionary in the trailer.
    if (!info.isDictionary()) {
        info = m_pdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    // The text goes in as UTF-8, and qpdf stores it as a PDF text string.
    info.replaceKey(key, QPDFObjectHandle::newUnicodeString(text.toStdString()));
}

QPDFObjectHandle PdfDocument::watermarkGroup(bool behind) {
    // Slot 1 holds the group behind the content and slot 0 the group in front.
    QPDFObjectHandle& group = m_watermarkGroups[behind ? 1 : 0];
    if (!group.isInitialized()) group = vellora::watermarkGroup(*m_pdf, behind);
    return group;
}

int PdfDocument::removeWatermarks(const WatermarkSelection& selection) {
    // Pending drawing is written first, so marks not yet in the content are removed too.
    flushAll();
    const int removed = vellora::removeWatermarks(*m_pdf, m_pdf->getAllPages(), selection);
    // The groups may have gone with the last marks: found or made again when next drawn.
    m_watermarkGroups[0] = m_watermarkGroups[1] = QPDFObjectHandle();
    return removed;
}

bool PdfDocument::withdrawPdfaClaim() {
    QPDFObjectHandle metadata = vellora::withdrawPdfaClaim(*m_pdf);
    if (!metadata.isInitialized()) return false;
    // The metadata object is recorded as changed so the appended update carries it.
    m_changedInPlace.insert(metadata.getObjGen());
    return true;
}

void PdfDocument::setOpenAction(const std::vector<QPDFObjectHandle>& destination) {
    // Any earlier /OpenAction is replaced.
    m_pdf->getRoot().replaceKey("/OpenAction", QPDFObjectHandle::newArray(destination));
}

bool PdfDocument::keepOriginalProtection() {
    // The protection is cleared first, so a false result also leaves the document unprotected.
    m_protection = Protection{};
    if (!m_wasEncrypted) return false;
    m_protection.kind = Protection::Kind::AsOpened;
    return true;
}

QString PdfDocument::information(const std::string& key) {
    QPDFObjectHandle info = m_pdf->getTrailer().getKey("/Info");
    if (!info.isDictionary()) return {};
    QPDFObjectHandle value = info.getKey(key);
    // A missing key or a value that is not a string gives an empty string.
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

}  // namespace vellora
