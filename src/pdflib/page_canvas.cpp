#include "page_canvas.h"

#include "content_writer.h"
#include "watermark_mark.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>

namespace vellora {

PageCanvas::PageCanvas(QPDFObjectHandle page, int* layerIds)
    : m_page(page), m_shown(shownPage(page)), m_layerIds(layerIds) {
    m_layers.push_back(Layer{++*m_layerIds, true, {}});
}

PageCanvas::Layer* PageCanvas::find(int id) {
    for (Layer& layer : m_layers) {
        if (layer.id == id) return &layer;
    }
    return nullptr;
}

bool PageCanvas::hasLayer(int id) const {
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [id](const Layer& l) { return l.id == id; });
}

int PageCanvas::newLayer() {
    m_layers.push_back(Layer{++*m_layerIds, false, {}});
    return m_layers.back().id;
}

bool PageCanvas::selectLayer(int id) {
    if (!hasLayer(id)) return false;
    m_selected = id;
    return true;
}

void PageCanvas::selectFrontLayer() {
    m_selected = 0;
}

bool PageCanvas::moveLayer(int id, int position) {
    auto it =
        std::find_if(m_layers.begin(), m_layers.end(), [id](const Layer& l) { return l.id == id; });
    if (it == m_layers.end()) return false;
    Layer layer = std::move(*it);
    m_layers.erase(it);
    const int index = std::clamp(position - 1, 0, static_cast<int>(m_layers.size()));
    m_layers.insert(m_layers.begin() + index, std::move(layer));
    return true;
}

std::string& PageCanvas::newOperation() {
    Layer* layer = m_selected != 0 ? find(m_selected) : nullptr;
    // Drawing into the page's own content layer goes in front of it instead: the existing
    // content is never rewritten.
    if (layer == nullptr || layer->existingContent) {
        if (m_layers.back().existingContent || layer != nullptr) {
            m_selected = newLayer();
        } else {
            m_selected = m_layers.back().id;
        }
        layer = find(m_selected);
    }
    layer->operations.emplace_back();
    return layer->operations.back();
}

bool PageCanvas::hasDrawing() const {
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [](const Layer& l) { return !l.operations.empty(); });
}

void PageCanvas::forEachOperation(const std::function<void(const std::string&)>& visit) const {
    for (const Layer& layer : m_layers) {
        for (const std::string& operation : layer.operations) visit(operation);
    }
}

QPDFObjectHandle PageCanvas::resources() {
    if (m_resources.isDictionary()) return m_resources;
    // Pages often share one resource dictionary (an indirect object, or one inherited from the
    // page tree); what is added for this page must not appear in the others, so the page gets a
    // copy of its own first.
    QPDFObjectHandle own = QPDFPageObjectHelper(m_page).getAttribute("/Resources", true);
    if (!own.isDictionary()) {
        own = QPDFObjectHandle::newDictionary();
        m_page.replaceKey("/Resources", own);
    }
    m_resources = own;
    return m_resources;
}

std::string PageCanvas::resourceName(const char* category, QPDFObjectHandle object,
                                     const std::string& preferredName) {
    auto key = std::make_pair(std::string(category), object.getObjGen());
    auto known = m_names.find(key);
    if (known != m_names.end()) return known->second;

    QPDFObjectHandle res = resources();
    QPDFObjectHandle group = res.getKey(category);
    if (!group.isDictionary()) {
        group = QPDFObjectHandle::newDictionary();
        res.replaceKey(category, group);
    } else if (group.isIndirect()) {
        // A shared /Font or /XObject dictionary likewise.
        group = group.shallowCopy();
        res.replaceKey(category, group);
    }
    std::string name = preferredName;
    for (int n = 2;; ++n) {
        QPDFObjectHandle existing = group.getKey(name);
        if (existing.isNull()) {
            group.replaceKey(name, object);
            break;
        }
        if (existing.getObjGen() == object.getObjGen()) break;
        name = preferredName + "_" + std::to_string(n);
    }
    m_names.emplace(std::move(key), name);
    return name;
}

void PageCanvas::writeInto(const StreamMaker& streamFor, const SharedTest& isShared) {
    if (hasDrawing()) {
        std::vector<QPDFObjectHandle> existing;
        QPDFObjectHandle contents = m_page.getKey("/Contents");
        if (contents.isStream()) {
            existing.push_back(contents);
        } else if (contents.isArray()) {
            // Streams are always indirect; what the references name is not read, since that
            // would read every content stream's dictionary of a book.
            for (auto& item : contents.getArrayAsVector()) {
                if (item.isIndirect()) existing.push_back(item);
            }
        }
        const Affine& m = m_shown.toPageSpace;
        const bool identity = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
        size_t last = m_layers.size();
        while (last > 0 && m_layers[last - 1].operations.empty() &&
               !m_layers[last - 1].existingContent) {
            --last;
        }
        // Painting order as pieces of our own operators and existing streams. Adjacent operator
        // pieces of the same kind (shared or own) share one stream; the q/Q around the existing
        // content and around a layer join the piece next to them.
        enum Kind { kAny, kShared, kOwn };
        struct Piece {
            std::string text;
            Kind kind = kAny;
            QPDFObjectHandle stream;
        };
        std::vector<Piece> pieces;
        auto addText = [&pieces](const std::string& text, Kind kind) {
            Piece* back =
                pieces.empty() || pieces.back().stream.isInitialized() ? nullptr : &pieces.back();
            if (back != nullptr && (kind == kAny || back->kind == kAny || back->kind == kind)) {
                back->text += text;
                if (kind != kAny) back->kind = kind;
            } else {
                pieces.push_back(Piece{text, kind, {}});
            }
        };
        for (size_t i = 0; i < last; ++i) {
            const Layer& layer = m_layers[i];
            if (layer.existingContent) {
                if (existing.empty()) continue;
                // Marked points name the wrappers as stamping's own, so that taking the
                // watermarks off can take them off too.
                addText(std::string("q ") + kContentWrapperTag + " MP\n", kAny);
                for (const auto& stream : existing) pieces.push_back(Piece{{}, kAny, stream});
                addText(std::string("\n") + kContentWrapperTag + " MP Q\n", kAny);
            } else if (!layer.operations.empty()) {
                // The last layer needs no state of its own when it is not moved: nothing
                // follows it.
                const bool wrap = i + 1 < last || !identity;
                std::string opening = wrap ? std::string("q ") + kLayerWrapperTag + " MP\n" : "";
                if (!identity) ContentWriter(opening).matrix(m);
                addText(opening, kAny);
                for (const std::string& operation : layer.operations) {
                    addText(operation, isShared(operation) ? kShared : kOwn);
                }
                if (wrap) addText(std::string(kLayerWrapperTag) + " MP Q\n", kAny);
            }
        }
        std::vector<QPDFObjectHandle> result;
        for (const Piece& piece : pieces) {
            if (piece.stream.isInitialized()) {
                result.push_back(piece.stream);
            } else if (!piece.text.empty()) {
                result.push_back(streamFor(piece.text, piece.kind != kOwn));
            }
        }
        m_page.replaceKey("/Contents",
                          result.size() == 1 ? result.front() : QPDFObjectHandle::newArray(result));
    }
    const int contentId = std::find_if(m_layers.begin(), m_layers.end(), [](const Layer& l) {
                              return l.existingContent;
                          })->id;
    m_layers.clear();
    m_layers.push_back(Layer{contentId, true, {}});
    m_selected = 0;
}

}  // namespace vellora
