#include "page_canvas.h"

#include "content_writer.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>

namespace vellora {

PageCanvas::PageCanvas(QPDFObjectHandle page, int* layerIds)
    : page_(page), shown_(shownPage(page)), layerIds_(layerIds) {
    layers_.push_back(Layer{++*layerIds_, true, {}});
}

PageCanvas::Layer* PageCanvas::find(int id) {
    for (Layer& layer : layers_) {
        if (layer.id == id) return &layer;
    }
    return nullptr;
}

bool PageCanvas::hasLayer(int id) const {
    return std::any_of(layers_.begin(), layers_.end(), [id](const Layer& l) { return l.id == id; });
}

int PageCanvas::newLayer() {
    layers_.push_back(Layer{++*layerIds_, false, {}});
    return layers_.back().id;
}

bool PageCanvas::selectLayer(int id) {
    if (!hasLayer(id)) return false;
    selected_ = id;
    return true;
}

void PageCanvas::selectFrontLayer() {
    selected_ = 0;
}

bool PageCanvas::moveLayer(int id, int position) {
    auto it =
        std::find_if(layers_.begin(), layers_.end(), [id](const Layer& l) { return l.id == id; });
    if (it == layers_.end()) return false;
    Layer layer = std::move(*it);
    layers_.erase(it);
    const int index = std::clamp(position - 1, 0, static_cast<int>(layers_.size()));
    layers_.insert(layers_.begin() + index, std::move(layer));
    return true;
}

std::string& PageCanvas::newOperation() {
    Layer* layer = selected_ != 0 ? find(selected_) : nullptr;
    // Drawing into the page's own content layer goes in front of it instead: the existing
    // content is never rewritten.
    if (layer == nullptr || layer->existingContent) {
        if (layers_.back().existingContent || layer != nullptr) {
            selected_ = newLayer();
        } else {
            selected_ = layers_.back().id;
        }
        layer = find(selected_);
    }
    layer->operations.emplace_back();
    return layer->operations.back();
}

bool PageCanvas::hasDrawing() const {
    return std::any_of(layers_.begin(), layers_.end(),
                       [](const Layer& l) { return !l.operations.empty(); });
}

void PageCanvas::forEachOperation(const std::function<void(const std::string&)>& visit) const {
    for (const Layer& layer : layers_) {
        for (const std::string& operation : layer.operations) visit(operation);
    }
}

QPDFObjectHandle PageCanvas::resources() {
    if (resources_.isDictionary()) return resources_;
    // Pages often share one resource dictionary (an indirect object, or one inherited from the
    // page tree); what is added for this page must not appear in the others, so the page gets a
    // copy of its own first.
    QPDFObjectHandle own = QPDFPageObjectHelper(page_).getAttribute("/Resources", true);
    if (!own.isDictionary()) {
        own = QPDFObjectHandle::newDictionary();
        page_.replaceKey("/Resources", own);
    }
    resources_ = own;
    return resources_;
}

std::string PageCanvas::resourceName(const char* category, QPDFObjectHandle object,
                                     const std::string& preferredName) {
    auto key = std::make_pair(std::string(category), object.getObjGen());
    auto known = names_.find(key);
    if (known != names_.end()) return known->second;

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
    names_.emplace(std::move(key), name);
    return name;
}

void PageCanvas::writeInto(const StreamMaker& streamFor, const SharedTest& isShared) {
    if (hasDrawing()) {
        std::vector<QPDFObjectHandle> existing;
        QPDFObjectHandle contents = page_.getKey("/Contents");
        if (contents.isStream()) {
            existing.push_back(contents);
        } else if (contents.isArray()) {
            for (auto& item : contents.aitems()) {
                if (item.isStream()) existing.push_back(item);
            }
        }
        const Affine& m = shown_.toPageSpace;
        const bool identity = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
        size_t last = layers_.size();
        while (last > 0 && layers_[last - 1].operations.empty() &&
               !layers_[last - 1].existingContent) {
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
            const Layer& layer = layers_[i];
            if (layer.existingContent) {
                if (existing.empty()) continue;
                addText("q\n", kAny);
                for (const auto& stream : existing) pieces.push_back(Piece{{}, kAny, stream});
                addText("\nQ\n", kAny);
            } else if (!layer.operations.empty()) {
                // The last layer needs no state of its own: nothing follows it.
                const bool wrap = i + 1 < last;
                std::string opening = wrap ? "q\n" : "";
                if (!identity) ContentWriter(opening).matrix(m);
                addText(opening, kAny);
                for (const std::string& operation : layer.operations) {
                    addText(operation, isShared(operation) ? kShared : kOwn);
                }
                if (wrap) addText("Q\n", kAny);
            }
        }
        std::vector<QPDFObjectHandle> result;
        for (const Piece& piece : pieces) {
            if (piece.stream.isInitialized()) {
                result.push_back(piece.stream);
            } else if (!piece.text.empty()) {
                result.push_back(streamFor(piece.text));
            }
        }
        page_.replaceKey("/Contents",
                         result.size() == 1 ? result.front() : QPDFObjectHandle::newArray(result));
    }
    const int contentId = std::find_if(layers_.begin(), layers_.end(), [](const Layer& l) {
                              return l.existingContent;
                          })->id;
    layers_.clear();
    layers_.push_back(Layer{contentId, true, {}});
    selected_ = 0;
}

}  // namespace vellora
