#include "pdf_library.h"

#include "annotation_mapping.h"
#include "content_writer.h"
#include "cups_printer.h"
#include "file_analysis.h"
#include "link_annotation.h"
#include "page_ranges.h"
#include "page_renderer.h"
#include "pdf_document.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <type_traits>

namespace vellora {

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Settings that apply to whatever is drawn next, in any document.
struct DrawingState {
    int transparency = 0;
    double lineWidth = 1;
    double dash = 0, gap = 0;
    Rgb line, fill, text;
    double textSize = 12;
    bool underline = false;
};

double unit(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

}  // namespace

class PdfLibraryState {
  public:
    std::map<int, std::unique_ptr<PdfDocument>> documents;
    std::map<int, QPDFObjectHandle> selectedPages;  // by document
    int selected = 0;
    int lastId = 0;
    QString advancePassword;
    DrawingState state;
    int font = 0;
    int image = 0;
    int errorCode = 0;
    QString errorText;
    QString renderError;
    QString printTitle = QStringLiteral("PDF-Printing");
    std::map<int, int> analyses;  // id -> page count
    std::map<int, std::unique_ptr<PageRenderer>> renderers;
    // By document: annotations already fitted to a scaled page, which another page may share.
    std::map<int, std::set<QPDFObjGen>> fittedAnnotations;
    // Pictures already encoded, by path, reused while the file is unchanged: a batch adds the
    // same picture to every document.
    struct CachedPicture {
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const EncodedPicture> picture;
    };
    std::map<QString, CachedPicture> pictures;

    std::shared_ptr<const EncodedPicture> picture(const QString& path) {
        const QFileInfo info(path);
        auto cached = pictures.find(path);
        if (cached != pictures.end() && info.exists() &&
            cached->second.modified == info.lastModified() && cached->second.size == info.size()) {
            return cached->second.picture;
        }
        QString error;
        std::shared_ptr<const EncodedPicture> loaded = EncodedPicture::load(path, error);
        if (!loaded) {
            fail(1, error);
            pictures.erase(path);
            return nullptr;
        }
        pictures[path] = CachedPicture{info.lastModified(), info.size(), loaded};
        return loaded;
    }

    int newId() { return ++lastId; }

    // Makes a newly opened document the selected one; 1, or 0 with the error when there is none.
    int add(std::unique_ptr<PdfDocument> doc, int errorCode, const QString& error) {
        if (!doc) {
            fail(errorCode, error);
            return 0;
        }
        const int id = newId();
        selectedPages[id] = doc->page(1);
        documents.emplace(id, std::move(doc));
        selected = id;
        // Every document starts from the same drawing state, whatever was drawn before it.
        state = DrawingState{};
        fail(0, {});
        return 1;
    }

    PdfDocument* document() {
        auto it = documents.find(selected);
        return it == documents.end() ? nullptr : it->second.get();
    }
    const PdfDocument* document() const {
        auto it = documents.find(selected);
        return it == documents.end() ? nullptr : it->second.get();
    }
    QPDFObjectHandle page() const {
        auto it = selectedPages.find(selected);
        return it == selectedPages.end() ? QPDFObjectHandle() : it->second;
    }
    PdfDocument::FontEntry* fontEntry() const {
        const PdfDocument* doc = document();
        if (doc == nullptr) return nullptr;
        auto it = doc->fonts.find(font);
        return it == doc->fonts.end() ? nullptr : const_cast<PdfDocument::FontEntry*>(&it->second);
    }
    void fail(int code, const QString& text) {
        errorCode = code;
        errorText = text;
    }

    // Runs one operation of the library: whatever qpdf or the standard library throws (a damaged
    // object met late, an allocation that fails) becomes the operation's failure result (0, 0.0
    // or empty) with the reason in LastErrorText, and in `alsoInto` when given. Nothing escapes.
    template <typename F>
    auto guarded(F&& operation, QString* alsoInto = nullptr) noexcept -> decltype(operation()) {
        using Result = decltype(operation());
        try {
            return operation();
        } catch (const std::exception& e) {
            failedBy(QString::fromLocal8Bit(e.what()), alsoInto);
        } catch (...) {
            failedBy(QStringLiteral("unexpected failure"), alsoInto);
        }
        if constexpr (!std::is_void_v<Result>) return Result{};
    }
    void failedBy(const QString& reason, QString* alsoInto) noexcept {
        try {
            fail(1, reason);
            if (alsoInto != nullptr) *alsoInto = reason;
        } catch (...) {
            errorCode = 1;  // no memory left even for the reason
        }
    }

    // Starts a drawing operation on the selected page: q, transparency. Null when there is no
    // page to draw on.
    std::string* beginDrawing(PageCanvas*& canvasOut) {
        PdfDocument* doc = document();
        QPDFObjectHandle p = page();
        if (doc == nullptr || !p.isDictionary()) return nullptr;
        PageCanvas& canvas = doc->canvas(p);
        canvasOut = &canvas;
        std::string& out = canvas.newOperation();
        ContentWriter w(out);
        w.op("q");
        if (state.transparency > 0) {
            QPDFObjectHandle gs = doc->transparencyState(state.transparency);
            const std::string name = canvas.resourceName(
                "/ExtGState", gs, "/Vg" + std::to_string(std::clamp(state.transparency, 0, 100)));
            w.op(name).op("gs");
        }
        return &out;
    }
    void shapeState(ContentWriter& w) const {
        w.strokeRgb(state.line.r, state.line.g, state.line.b)
            .fillRgb(state.fill.r, state.fill.g, state.fill.b)
            .lineWidth(state.lineWidth)
            .dash(state.dash, state.gap);
    }
};

PdfLibrary::PdfLibrary() : d(std::make_unique<PdfLibraryState>()) {}
PdfLibrary::~PdfLibrary() = default;

// ---- Documents ----

void PdfLibrary::SetAdvancePassword(const QString& password) {
    return d->guarded([&]() -> void { d->advancePassword = password; });
}

int PdfLibrary::LoadFromFile(const QString& path) {
    return d->guarded([&]() -> int {
        const QString password = d->advancePassword;
        d->advancePassword.clear();
        int code = 0;
        QString error;
        std::unique_ptr<PdfDocument> doc = PdfDocument::open(path, password, code, error);
        return d->add(std::move(doc), code, error);
    });
}

int PdfLibrary::SelectedDocument() const {
    return d->guarded([&]() -> int { return d->document() ? d->selected : 0; });
}

int PdfLibrary::SelectDocument(int documentId) {
    return d->guarded([&]() -> int {
        if (d->documents.count(documentId) == 0) return 0;
        d->selected = documentId;
        return 1;
    });
}

int PdfLibrary::RemoveDocument(int documentId) {
    return d->guarded([&]() -> int {
        if (d->documents.erase(documentId) == 0) return 0;
        d->selectedPages.erase(documentId);
        d->fittedAnnotations.erase(documentId);
        if (d->selected == documentId) {
            d->selected = d->documents.empty() ? 0 : d->documents.begin()->first;
        }
        return 1;
    });
}

int PdfLibrary::DocumentCount() const {
    return d->guarded([&]() -> int { return static_cast<int>(d->documents.size()); });
}

int PdfLibrary::SaveToFile(const QString& path) {
    return d->guarded([&]() -> int {
        if (d->document() == nullptr) return 0;
        PendingFile pending = SaveToPendingFile(path);
        QString error;
        if (!pending.isPending()) return 0;
        if (!commitNow(pending, error)) {
            d->fail(1, error);
            return 0;
        }
        return 1;
    });
}

PendingFile PdfLibrary::SaveToPendingFile(const QString& path) {
    return d->guarded([&]() -> PendingFile {
        PdfDocument* doc = d->document();
        if (doc == nullptr) {
            d->fail(1, QStringLiteral("No document is open"));
            return {};
        }
        QString error;
        PendingFile pending = doc->writePending(path, error);
        if (!pending.isPending()) d->fail(1, error);
        return pending;
    });
}

int PdfLibrary::CopyPageRanges(int sourceDocumentId, const QString& ranges) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        auto source = d->documents.find(sourceDocumentId);
        if (doc == nullptr || source == d->documents.end()) return 0;
        const std::vector<int> pages = parsePageRanges(ranges, source->second->pageCount());
        if (pages.empty()) return 0;
        try {
            for (int n : pages) doc->appendCopyOf(*source->second, n);
        } catch (const std::exception& e) {
            d->fail(1, QString::fromLocal8Bit(e.what()));
            return 0;
        }
        return 1;
    });
}

static const char* informationKey(int key) {
    switch (key) {
        case 1:
            return "/Author";
        case 2:
            return "/Title";
        case 3:
            return "/Subject";
        case 4:
            return "/Keywords";
        case 5:
            return "/Creator";
        case 6:
            return "/Producer";
        default:
            return nullptr;
    }
}

int PdfLibrary::SetInformation(int key, const QString& text) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        const char* name = informationKey(key);
        if (doc == nullptr || name == nullptr) return 0;
        doc->setInformation(name, text);
        return 1;
    });
}

QString PdfLibrary::GetInformation(int key) const {
    return d->guarded([&]() -> QString {
        PdfDocument* doc = const_cast<PdfDocument*>(d->document());
        const char* name = informationKey(key);
        return doc == nullptr || name == nullptr ? QString() : doc->information(name);
    });
}

int PdfLibrary::SetOpenActionDestinationFull(int page, double zoom, int type, double a, double b,
                                             double c, double e) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        QPDFObjectHandle target = doc->page(page);
        if (!target.isDictionary()) return 0;
        using H = QPDFObjectHandle;
        const H z = zoom > 0 ? H::newReal(zoom / 100.0, 4) : H::newNull();
        std::vector<H> dest{target};
        switch (type) {
            case 0:
                dest.insert(dest.end(),
                            {H::newName("/XYZ"), H::newReal(a, 4), H::newReal(b, 4), z});
                break;
            case 1:
                dest.push_back(H::newName("/Fit"));
                break;
            case 3:
                dest.insert(dest.end(), {H::newName("/FitH"), H::newReal(b, 4)});
                break;
            case 4:
                dest.insert(dest.end(), {H::newName("/FitR"), H::newReal(a, 4), H::newReal(b, 4),
                                         H::newReal(c, 4), H::newReal(e, 4)});
                break;
            default:
                dest.insert(dest.end(), {H::newName("/XYZ"), H::newNull(), H::newNull(), z});
                break;
        }
        doc->pdf().getRoot().replaceKey("/OpenAction", H::newArray(dest));
        return 1;
    });
}

int PdfLibrary::EncodePermissions(int print, int copy, int change, int notes, int fillForms,
                                  int accessibility, int assemble, int printHighResolution) {
    return d->guarded([&]() -> int {
        // Bits of the PDF permission value; the reserved high bits are set as the format requires.
        unsigned value = 0xFFFFF0C0u;
        if (print) value |= 4;
        if (change) value |= 8;
        if (copy) value |= 16;
        if (notes) value |= 32;
        if (fillForms) value |= 256;
        if (accessibility) value |= 512;
        if (assemble) value |= 1024;
        if (printHighResolution) value |= 2048;
        return static_cast<int>(value);
    });
}

int PdfLibrary::Encrypt(const QString& ownerPassword, const QString& userPassword, int strength,
                        int permissions) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr || strength < 0 || strength > 3) return 0;
        doc->protection.kind = Protection::Kind::New;
        doc->protection.ownerPassword = ownerPassword;
        doc->protection.userPassword = userPassword;
        doc->protection.strength = strength;
        doc->protection.permissions = permissions;
        return 1;
    });
}

int PdfLibrary::KeepOriginalProtection() {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        doc->protection = Protection{};
        if (!doc->wasEncrypted()) return 0;
        doc->protection.kind = Protection::Kind::AsOpened;
        return 1;
    });
}

int PdfLibrary::IsEncrypted() const {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        return doc != nullptr && doc->wasEncrypted() ? 1 : 0;
    });
}

int PdfLibrary::CompressImages(int) {
    return d->guarded([&]() -> int { return d->document() ? 1 : 0; });
}

// ---- Pages ----

int PdfLibrary::PageCount() const {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        return doc ? doc->pageCount() : 0;
    });
}

int PdfLibrary::SelectPage(int page) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        QPDFObjectHandle p = doc->page(page);
        if (!p.isDictionary()) return 0;
        d->selectedPages[d->selected] = p;
        doc->canvas(p).selectFrontLayer();
        return 1;
    });
}

int PdfLibrary::SelectedPage() const {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        const auto& pages = const_cast<PdfDocument*>(doc)->pdf().getAllPages();
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].getObjGen() == p.getObjGen()) return static_cast<int>(i + 1);
        }
        return 0;
    });
}

double PdfLibrary::PageWidth() const {
    return d->guarded([&]() -> double {
        QPDFObjectHandle p = d->page();
        return p.isDictionary() ? shownPage(p).width : 0.0;
    });
}

double PdfLibrary::PageHeight() const {
    return d->guarded([&]() -> double {
        QPDFObjectHandle p = d->page();
        return p.isDictionary() ? shownPage(p).height : 0.0;
    });
}

int PdfLibrary::PageRotation() const {
    return d->guarded([&]() -> int {
        QPDFObjectHandle p = d->page();
        return p.isDictionary() ? shownPage(p).rotation : 0;
    });
}

int PdfLibrary::SetPageDimensions(double width, double height) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary() || !(width > 0) || !(height > 0)) return 0;
        doc->flushPage(p);
        using H = QPDFObjectHandle;
        const H box = H::newFromRectangle(H::Rectangle(0, 0, width, height));
        p.replaceKey("/MediaBox", box);
        QPDFPageObjectHelper helper(p);
        if (!helper.getAttribute("/CropBox", false).isNull()) p.replaceKey("/CropBox", box);
        for (const char* key : {"/TrimBox", "/BleedBox", "/ArtBox"}) p.removeKey(key);
        if (!helper.getAttribute("/Rotate", false).isNull())
            p.replaceKey("/Rotate", H::newInteger(0));
        return 1;
    });
}

int PdfLibrary::NewPage() {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        QPDFObjectHandle current = d->page();
        const ShownPage size = current.isDictionary() ? shownPage(current) : ShownPage{};
        QPDFObjectHandle page = doc->makeBlankPage(size.width, size.height);
        doc->insertPage(page, doc->pageCount() + 1);
        d->selectedPages[d->selected] = page;
        return doc->pageCount();
    });
}

int PdfLibrary::InsertPages(int start, int count) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr || count < 1 || start < 1 || start > doc->pageCount() + 1) return 0;
        QPDFObjectHandle model = d->page();
        if (!model.isDictionary()) model = doc->page(1);
        const ShownPage size = model.isDictionary() ? shownPage(model) : ShownPage{};
        for (int i = 0; i < count; ++i) {
            doc->insertPage(doc->makeBlankPage(size.width, size.height), start + i);
        }
        return 1;
    });
}

int PdfLibrary::DeletePages(int start, int count) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr || start < 1 || start > doc->pageCount() || count < 1) return 0;
        count = std::min(count, doc->pageCount() - start + 1);
        if (count >= doc->pageCount()) return 0;  // a document keeps at least one page
        QPDFObjectHandle selected = d->page();
        bool selectedGone = false;
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle p = doc->page(start);
            selectedGone = selectedGone || p.getObjGen() == selected.getObjGen();
            doc->removePage(p);
        }
        if (selectedGone) d->selectedPages[d->selected] = doc->page(1);
        return 1;
    });
}

int PdfLibrary::ClonePages(int first, int last, int repeat) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr || first < 1 || last < first || last > doc->pageCount() || repeat < 1) {
            return 0;
        }
        for (int r = 0; r < repeat; ++r) {
            for (int n = first; n <= last; ++n) doc->appendCopyOf(*doc, n);
        }
        return 1;
    });
}

int PdfLibrary::CapturePage(int page) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr || doc->pageCount() < 2) return 0;  // the last page cannot leave
        QPDFObjectHandle p = doc->page(page);
        if (!p.isDictionary()) return 0;
        const bool wasSelected = p.getObjGen() == d->page().getObjGen();
        CapturedPage captured;
        try {
            captured = doc->capture(page);
        } catch (const std::exception& e) {
            d->fail(1, QString::fromLocal8Bit(e.what()));
            return 0;
        }
        if (!captured.form.isStream()) return 0;
        if (wasSelected) d->selectedPages[d->selected] = doc->page(1);
        const int id = d->newId();
        doc->captures.emplace(id, captured);
        return id;
    });
}

int PdfLibrary::DrawCapturedPage(int captureId, double left, double top, double width,
                                 double height) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        QPDFObjectHandle form;
        CapturedPage captured;
        auto own = doc->captures.find(captureId);
        if (own != doc->captures.end()) {
            captured = own->second;
            form = captured.form;
        } else {
            // A capture of another open document is copied in once.
            for (auto& [id, other] : d->documents) {
                auto it = other->captures.find(captureId);
                if (it == other->captures.end()) continue;
                captured = it->second;
                auto copied = doc->foreignCaptures.find(captureId);
                if (copied == doc->foreignCaptures.end()) {
                    copied = doc->foreignCaptures
                                 .emplace(captureId, doc->pdf().copyForeignObject(captured.form))
                                 .first;
                    doc->keepAlive(other->sharedPdf());
                }
                form = copied->second;
                break;
            }
        }
        if (!form.isStream() || captured.width <= 0 || captured.height <= 0) return 0;
        PageCanvas* canvas = nullptr;
        std::string* out = d->beginDrawing(canvas);
        if (out == nullptr) return 0;
        const std::string name =
            canvas->resourceName("/XObject", form, "/Vx" + doc->resourceNumber(captureId));
        ContentWriter(*out)
            .matrix(Affine::scaling(width / captured.width, height / captured.height)
                        .followedBy(Affine::translation(left, top - height)))
            .op(name)
            .op("Do")
            .op("Q\n");
        return 1;
    });
}

int PdfLibrary::FitAnnotationsToBox(double left, double top, double width, double height) {
    return d->guarded([&]() -> int {
        QPDFObjectHandle p = d->page();
        if (d->document() == nullptr || !p.isDictionary()) return 0;
        const double values[] = {left, top, width, height};
        if (!std::all_of(std::begin(values), std::end(values),
                         [](double v) { return std::isfinite(v); }) ||
            !(width > 0) || !(height > 0)) {
            return 0;
        }
        // Default user space -> shown page -> the box on the shown page -> default user space.
        const ShownPage shown = shownPage(p);
        const Affine map =
            shown.toPageSpace.inverted()
                .followedBy(Affine::scaling(width / shown.width, height / shown.height))
                .followedBy(Affine::translation(left, top - height))
                .followedBy(shown.toPageSpace);
        mapAnnotations(p, map, d->fittedAnnotations[d->selected]);
        return 1;
    });
}

// ---- Layers ----

int PdfLibrary::NewLayer() {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        return doc->canvas(p).newLayer();
    });
}

int PdfLibrary::SelectLayer(int layerId) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        return doc->canvas(p).selectLayer(layerId) ? 1 : 0;
    });
}

int PdfLibrary::LayerCount() const {
    return d->guarded([&]() -> int {
        PdfDocument* doc = const_cast<PdfDocument*>(d->document());
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        return doc->canvas(p).layerCount();
    });
}

int PdfLibrary::MoveLayer(int layerId, int position) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        return doc->canvas(p).moveLayer(layerId, position) ? 1 : 0;
    });
}

int PdfLibrary::CombineLayers() {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        doc->flushPage(p);
        return 1;
    });
}

int PdfLibrary::ClearPageContent() {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        QPDFObjectHandle p = d->page();
        if (doc == nullptr || !p.isDictionary()) return 0;
        doc->forgetPage(p);
        p.removeKey("/Contents");
        return 1;
    });
}

// ---- Drawing state ----

int PdfLibrary::SetTransparency(int transparency) {
    return d->guarded([&]() -> int {
        d->state.transparency = std::clamp(transparency, 0, 100);
        return 1;
    });
}

int PdfLibrary::SetLineWidth(double width) {
    return d->guarded([&]() -> int {
        d->state.lineWidth = std::isfinite(width) ? std::max(width, 0.0) : 1.0;
        return 1;
    });
}

int PdfLibrary::SetLineDash(double dash, double gap) {
    return d->guarded([&]() -> int {
        d->state.dash = std::isfinite(dash) ? dash : 0;
        d->state.gap = std::isfinite(gap) ? gap : 0;
        return 1;
    });
}

int PdfLibrary::SetLineColor(double red, double green, double blue) {
    return d->guarded([&]() -> int {
        d->state.line = {unit(red), unit(green), unit(blue)};
        return 1;
    });
}

int PdfLibrary::SetFillColor(double red, double green, double blue) {
    return d->guarded([&]() -> int {
        d->state.fill = {unit(red), unit(green), unit(blue)};
        return 1;
    });
}

int PdfLibrary::SetTextColor(double red, double green, double blue) {
    return d->guarded([&]() -> int {
        d->state.text = {unit(red), unit(green), unit(blue)};
        return 1;
    });
}

int PdfLibrary::SetTextSize(double size) {
    return d->guarded([&]() -> int {
        if (!(size > 0) || !std::isfinite(size)) return 0;
        d->state.textSize = size;
        return 1;
    });
}

int PdfLibrary::SetTextUnderline(int underline) {
    return d->guarded([&]() -> int {
        d->state.underline = underline != 0;
        return 1;
    });
}

// ---- Drawing ----

int PdfLibrary::DrawText(double left, double baseline, const QString& text) {
    return d->guarded([&]() -> int { return DrawRotatedText(left, baseline, 0, text); });
}

int PdfLibrary::DrawRotatedText(double left, double baseline, double angle, const QString& text) {
    return d->guarded([&]() -> int {
        PdfDocument::FontEntry* font = d->fontEntry();
        if (font == nullptr) return 0;
        PageCanvas* canvas = nullptr;
        std::string* out = d->beginDrawing(canvas);
        if (out == nullptr) return 0;
        const double size = d->state.textSize;
        const std::string name = canvas->resourceName(
            "/Font", font->dictionary, "/Vf" + d->document()->resourceNumber(d->font));
        const Affine tm = Affine::rotation(angle).followedBy(Affine::translation(left, baseline));
        ContentWriter w(*out);
        w.fillRgb(d->state.text.r, d->state.text.g, d->state.text.b);
        w.op("BT").op(name).number(size).op("Tf");
        w.number(tm.a).number(tm.b).number(tm.c).number(tm.d).number(tm.e).number(tm.f).op("Tm\n");
        // The text itself is an operation of its own: when only the text differs from page to
        // page (a page number), everything before it is the same on those pages and can be one
        // stream that they all share. Content streams of a page join into one, so the split is
        // invisible.
        ContentWriter shown(canvas->newOperation());
        shown.literalString(font->font->encode(text)).op("Tj").op("ET");
        if (d->state.underline) {
            const double thickness = font->font->underlineThickness(size);
            const double below = font->font->underlinePosition(size);
            shown.matrix(tm)
                .rectangle(0, -below - thickness / 2, font->font->textWidth(text, size), thickness)
                .op("f");
        }
        shown.op("Q\n");
        return 1;
    });
}

int PdfLibrary::DrawLine(double x1, double y1, double x2, double y2) {
    return d->guarded([&]() -> int {
        PageCanvas* canvas = nullptr;
        std::string* out = d->beginDrawing(canvas);
        if (out == nullptr) return 0;
        ContentWriter w(*out);
        d->shapeState(w);
        w.moveTo(x1, y1).lineTo(x2, y2).op("S").op("Q\n");
        return 1;
    });
}

int PdfLibrary::DrawRoundedBox(double left, double top, double width, double height, double radius,
                               int options) {
    return d->guarded([&]() -> int {
        PageCanvas* canvas = nullptr;
        std::string* out = d->beginDrawing(canvas);
        if (out == nullptr) return 0;
        ContentWriter w(*out);
        d->shapeState(w);
        w.roundedRectangle(left, top - height, width, height, radius).paint(options).op("Q\n");
        return 1;
    });
}

int PdfLibrary::DrawEllipse(double x, double y, double width, double height, int options) {
    return d->guarded([&]() -> int {
        PageCanvas* canvas = nullptr;
        std::string* out = d->beginDrawing(canvas);
        if (out == nullptr) return 0;
        ContentWriter w(*out);
        d->shapeState(w);
        w.ellipse(x, y, width / 2, height / 2).paint(options).op("Q\n");
        return 1;
    });
}

int PdfLibrary::DrawRotatedImage(double left, double bottom, double width, double height,
                                 double angle) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        auto image = doc->images.find(d->image);
        if (image == doc->images.end()) return 0;
        PageCanvas* canvas = nullptr;
        std::string* out = d->beginDrawing(canvas);
        if (out == nullptr) return 0;
        QPDFObjectHandle xobject = image->second.xobject(doc->pdf());
        const std::string name =
            canvas->resourceName("/XObject", xobject, "/Vi" + doc->resourceNumber(d->image));
        ContentWriter(*out)
            .matrix(Affine::scaling(width, height)
                        .followedBy(Affine::rotation(angle))
                        .followedBy(Affine::translation(left, bottom)))
            .op(name)
            .op("Do")
            .op("Q\n");
        return 1;
    });
}

double PdfLibrary::GetTextWidth(const QString& text) const {
    return d->guarded([&]() -> double {
        PdfDocument::FontEntry* font = d->fontEntry();
        return font ? font->font->textWidth(text, d->state.textSize) : 0.0;
    });
}

double PdfLibrary::GetTextHeight() const {
    return d->guarded([&]() -> double {
        PdfDocument::FontEntry* font = d->fontEntry();
        return font ? font->font->textHeight(d->state.textSize) : 0.0;
    });
}

double PdfLibrary::GetTextSize() const {
    return d->guarded([&]() -> double { return d->state.textSize; });
}

// ---- Fonts ----

// A font asked for again in the same document is the one already there, so that it is stored
// (and, embedded, subset) once.
static int addFont(PdfLibraryState& s, const QString& key,
                   const std::function<std::unique_ptr<PdfFont>()>& make) {
    PdfDocument* doc = s.document();
    if (doc == nullptr) return 0;
    auto known = doc->fontsByRequest.find(key);
    if (known != doc->fontsByRequest.end()) {
        s.font = known->second;
        return known->second;
    }
    std::unique_ptr<PdfFont> font = make();
    if (!font) {
        s.fail(1, QStringLiteral("Font not found: %1").arg(key.mid(2)));
        return 0;
    }
    const int id = s.newId();
    doc->fonts.emplace(id, PdfDocument::FontEntry{std::move(font), doc->newFontDictionary()});
    doc->fontsByRequest.emplace(key, id);
    s.font = id;
    return id;
}

int PdfLibrary::AddStandardFont(int number) {
    return d->guarded([&]() -> int {
        return addFont(*d, QStringLiteral("s:%1").arg(number),
                       [number] { return makeStandardFont(number); });
    });
}

int PdfLibrary::AddTrueTypeFont(const QString& nameWithStyle, int embed) {
    return d->guarded([&]() -> int {
        const QString name = nameWithStyle.trimmed();
        if (embed == 0) {
            return addFont(*d, QStringLiteral("t:") + name,
                           [&name] { return makeTrueTypeFont(name); });
        }
        // Embedded: the same family and style as a subset font.
        QString family = name;
        const qsizetype brace = family.indexOf(QLatin1Char('{'));
        if (brace >= 0) family.truncate(brace);
        family = family.trimmed();
        return addFont(*d, QStringLiteral("e:") + family,
                       [&family] { return makeSubsettedFont(family, {}); });
    });
}

int PdfLibrary::AddSubsettedFont(const QString& nameWithStyle, int, const QString& characters) {
    return d->guarded([&]() -> int {
        const QString name = nameWithStyle.trimmed();
        return addFont(*d, QStringLiteral("e:") + name,
                       [&name, &characters] { return makeSubsettedFont(name, characters); });
    });
}

int PdfLibrary::SelectFont(int fontId) {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        if (doc == nullptr || doc->fonts.count(fontId) == 0) return 0;
        d->font = fontId;
        return 1;
    });
}

QString PdfLibrary::FontName() const {
    return d->guarded([&]() -> QString {
        PdfDocument::FontEntry* font = d->fontEntry();
        return font ? font->font->name() : QString();
    });
}

QString PdfLibrary::GetSubsetString(const QString& text) const {
    return d->guarded([&]() -> QString { return text; });
}

QString PdfLibrary::ToPDFUnicode(const QString& text) const {
    return d->guarded([&]() -> QString { return text; });
}

// ---- Images ----

int PdfLibrary::AddImageFromFile(const QString& path, int) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        std::shared_ptr<const EncodedPicture> picture = d->picture(path);
        if (!picture) return 0;
        const int id = d->newId();
        doc->images.emplace(id, PdfImage(doc->pdf(), picture));
        d->image = id;
        return id;
    });
}

int PdfLibrary::SelectImage(int imageId) {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        if (doc == nullptr || doc->images.count(imageId) == 0) return 0;
        d->image = imageId;
        return 1;
    });
}

int PdfLibrary::ImageWidth() const {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        auto it = doc->images.find(d->image);
        return it == doc->images.end() ? 0 : it->second.width();
    });
}

int PdfLibrary::ImageHeight() const {
    return d->guarded([&]() -> int {
        const PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        auto it = doc->images.find(d->image);
        return it == doc->images.end() ? 0 : it->second.height();
    });
}

int PdfLibrary::SetImageMask(double red1, double green1, double blue1, double red2, double green2,
                             double blue2) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        auto it = doc->images.find(d->image);
        if (it == doc->images.end()) return 0;
        const auto level = [](double v) { return static_cast<int>(std::lround(unit(v) * 255)); };
        it->second.setMaskRange(
            {std::min(level(red1), level(red2)), std::max(level(red1), level(red2)),
             std::min(level(green1), level(green2)), std::max(level(green1), level(green2)),
             std::min(level(blue1), level(blue2)), std::max(level(blue1), level(blue2))});
        return 1;
    });
}

// ---- Links ----

static int addLink(PdfLibraryState& s, double left, double top, double width, double height,
                   const LinkTarget& target, int options) {
    PdfDocument* doc = s.document();
    QPDFObjectHandle p = s.page();
    if (doc == nullptr || !p.isDictionary() || !(width >= 0) || !(height >= 0)) return 0;
    LinkBorder border{options == 1, s.state.line.r, s.state.line.g, s.state.line.b};
    addLinkAnnotation(doc->pdf(), p, shownPage(p), left, top, width, height, target, border);
    return 1;
}

int PdfLibrary::AddLinkToWeb(double left, double top, double width, double height,
                             const QString& address, int options) {
    return d->guarded([&]() -> int {
        LinkTarget target;
        target.kind = LinkTarget::Kind::Web;
        target.address = address;
        return addLink(*d, left, top, width, height, target, options);
    });
}

int PdfLibrary::AddLinkToPage(double left, double top, double width, double height, int page,
                              double position, int options) {
    return d->guarded([&]() -> int {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return 0;
        LinkTarget target;
        target.kind = LinkTarget::Kind::Page;
        target.page = doc->page(page);
        if (!target.page.isDictionary()) return 0;
        const ShownPage shown = shownPage(target.page);
        if (shown.rotation == 0) target.top = shown.toPageSpace.mapY(0, position);
        return addLink(*d, left, top, width, height, target, options);
    });
}

int PdfLibrary::AddLinkToFile(double left, double top, double width, double height,
                              const QString& path, int page, double position, int newWindow,
                              int options) {
    return d->guarded([&]() -> int {
        LinkTarget target;
        target.kind = LinkTarget::Kind::File;
        target.address = path;
        target.pageNumber = page;
        target.top = position;
        target.newWindow = newWindow != 0;
        return addLink(*d, left, top, width, height, target, options);
    });
}

// ---- Printing ----

int PdfLibrary::PrintOptions(int, int, const QString& title) {
    return d->guarded([&]() -> int {
        d->printTitle = title.isEmpty() ? QStringLiteral("PDF-Printing") : title;
        return 1;
    });
}

int PdfLibrary::PrintDocument(const QString& printer, int first, int last, int) {
    return d->guarded(
        [&]() -> int {
            PdfDocument* doc = d->document();
            if (doc == nullptr) {
                d->renderError = QStringLiteral("No document is open");
                return 0;
            }
            if (first < 1 || last < first || last > doc->pageCount()) {
                d->renderError =
                    QStringLiteral("Page range %1 to %2 is not in the document (%3 pages)")
                        .arg(first)
                        .arg(last)
                        .arg(doc->pageCount());
                return 0;
            }
            QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellora-print-XXXXXX"));
            if (!folder.isValid()) {
                d->renderError = QStringLiteral("Cannot make a temporary folder for printing");
                return 0;
            }
            const QString path = folder.filePath(QStringLiteral("print.pdf"));
            QString error;
            try {
                doc->finishResources();
                std::unique_ptr<PdfDocument> pages = PdfDocument::empty();
                for (int n = first; n <= last; ++n) pages->appendCopyOf(*doc, n);
                if (!pages->save(path, error)) {
                    d->renderError = error;
                    return 0;
                }
            } catch (const std::exception& e) {
                d->renderError = QString::fromLocal8Bit(e.what());
                return 0;
            }
            vellora::PrintJobOptions options;
            options.title = d->printTitle;
            const PrintJobResult result = printPdfFile(printer, path, options);
            if (!result.ok) {
                d->renderError = result.error;
                return 0;
            }
            d->renderError.clear();
            return 1;
        },
        &d->renderError);
}

QString PdfLibrary::LastRenderError() const {
    return d->renderError;
}

// ---- Analysis and rendering ----

int PdfLibrary::AnalyseFile(const QString& path, const QString& password) {
    return d->guarded([&]() -> int {
        const PdfFileAnalysis analysis = analysePdfFile(path, password);
        if (analysis.errorCode != 0) {
            d->fail(analysis.errorCode, analysis.errorText);
            return 0;
        }
        d->fail(0, {});
        const int id = d->newId();
        d->analyses[id] = analysis.pageCount;
        return id;
    });
}

int PdfLibrary::LastErrorCode() const {
    return d->errorCode;
}

QString PdfLibrary::LastErrorText() const {
    return d->errorText;
}

QString PdfLibrary::GetAnalysisInfo(int analysisId, int item) const {
    return d->guarded([&]() -> QString {
        auto it = d->analyses.find(analysisId);
        if (it == d->analyses.end() || item != 9) return {};
        return QString::number(it->second);
    });
}

int PdfLibrary::DeleteAnalysis(int analysisId) {
    return d->guarded([&]() -> int { return d->analyses.erase(analysisId) ? 1 : 0; });
}

int PdfLibrary::DAOpenFileReadOnly(const QString& path, const QString& password) {
    return d->guarded(
        [&]() -> int {
            auto renderer = std::make_unique<PageRenderer>();
            if (!renderer->open(path, password)) {
                d->renderError = renderer->lastError();
                return 0;
            }
            const int id = d->newId();
            d->renderers.emplace(id, std::move(renderer));
            return id;
        },
        &d->renderError);
}

int PdfLibrary::DAFindPage(int handle, int page) const {
    return d->guarded([&]() -> int {
        auto it = d->renderers.find(handle);
        if (it == d->renderers.end()) return 0;
        return page >= 1 && page <= it->second->pageCount() ? page : 0;
    });
}

int PdfLibrary::DARenderPageToFile(int handle, int pageRef, int, double dpi, const QString& path) {
    return d->guarded(
        [&]() -> int {
            auto it = d->renderers.find(handle);
            if (it == d->renderers.end()) return 0;
            if (!it->second->renderToJpeg(pageRef, dpi, path)) {
                d->renderError = it->second->lastError();
                return 0;
            }
            return 1;
        },
        &d->renderError);
}

int PdfLibrary::DACloseFile(int handle) {
    return d->guarded([&]() -> int { return d->renderers.erase(handle) ? 1 : 0; });
}

// ---- Documents in memory ----

int PdfLibrary::LoadPageFromFile(const QString& path, int page) {
    return d->guarded([&]() -> int {
        const QString password = d->advancePassword;
        d->advancePassword.clear();
        int code = 0;
        QString error;
        std::unique_ptr<PdfDocument> doc = PdfDocument::openPage(path, password, page, code, error);
        return d->add(std::move(doc), code, error);
    });
}

int PdfLibrary::SourcePageCount() const {
    const PdfDocument* doc = d->document();
    return doc ? doc->sourcePageCount() : 0;
}

int PdfLibrary::NewDocument(double width, double height) {
    return d->guarded([&]() -> int {
        std::unique_ptr<PdfDocument> doc = PdfDocument::empty();
        doc->insertPage(doc->makeBlankPage(width, height), 1);
        return d->add(std::move(doc), 0, {});
    });
}

QByteArray PdfLibrary::SaveToMemory() {
    return d->guarded([&]() -> QByteArray {
        PdfDocument* doc = d->document();
        if (doc == nullptr) return {};
        QByteArray data;
        QString error;
        if (!doc->writeToMemory(data, error)) {
            d->fail(1, error);
            return {};
        }
        return data;
    });
}

int PdfLibrary::LoadFromMemory(const QByteArray& data) {
    return d->guarded([&]() -> int {
        QString error;
        std::unique_ptr<PdfDocument> doc = PdfDocument::fromMemory(data, error);
        return d->add(std::move(doc), kUnreadableFileError, error);
    });
}

QImage PdfLibrary::RenderPageToImage(int page, const QSize& size, const QColor& paper) {
    return d->guarded(
        [&]() -> QImage {
            PdfDocument* doc = d->document();
            if (doc == nullptr) {
                d->renderError = QStringLiteral("No document is open");
                return {};
            }
            QPDFObjectHandle shown = doc->page(page);
            if (!shown.isDictionary()) {
                d->renderError = QStringLiteral("Page %1 does not exist").arg(page);
                return {};
            }
            QByteArray data;
            QString error;
            doc->finishResources();
            // Only the page is written, however many the document has.
            std::unique_ptr<PdfDocument> alone;
            if (doc->pageCount() > 1) {
                alone = PdfDocument::empty();
                alone->appendCopyOf(*doc, page);
            }
            PdfDocument* written = alone ? alone.get() : doc;
            if (!written->writeToMemory(data, error)) {
                d->renderError = error;
                return {};
            }
            PageRenderer renderer;
            QImage picture;
            if (renderer.openData(data)) {
                picture = renderer.render(1, size, paper);
            }
            if (picture.isNull()) {
                d->renderError = renderer.lastError();
                return {};
            }
            paintLinkBorders(picture, shown);
            d->renderError.clear();
            return picture;
        },
        &d->renderError);
}

}  // namespace vellora
