#pragma once

#include "page_geometry.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vellora {

// What has been drawn on one page and not yet written into it, as layers in painting order.
// The page's existing content is one of the layers; drawn layers are operators in the page's
// shown coordinates. Writing them out adds one small stream per drawn layer and wraps the
// existing content in q/Q so that it keeps its own graphics state; nothing existing is decoded.
class PageCanvas {
  public:
    // layerIds hands out document-wide layer ids.
    PageCanvas(QPDFObjectHandle page, int* layerIds);

    QPDFObjectHandle page() const { return page_; }
    const ShownPage& shown() const { return shown_; }

    int newLayer();  // in front of all others; returns its id
    bool selectLayer(int id);
    void selectFrontLayer();  // later drawing goes to a front layer made on first use
    int layerCount() const { return static_cast<int>(layers_.size()); }
    bool moveLayer(int id, int position);  // position 1 is the bottom
    bool hasLayer(int id) const;

    // Operators of the selected layer, to append to.
    std::string& drawing();
    bool hasDrawing() const;

    // The name under which `object` is listed in the page's resources of that category
    // ("/Font", "/XObject", "/ExtGState"), adding it when needed.
    std::string resourceName(const char* category, QPDFObjectHandle object,
                             const std::string& preferredName);

    // Writes the drawn layers into the page's /Contents, with streams made by streamFor (which
    // may hand out one stream for equal data). The canvas is then a single layer again: the
    // page's content.
    void writeInto(const std::function<QPDFObjectHandle(const std::string&)>& streamFor);

  private:
    struct Layer {
        int id = 0;
        bool existingContent = false;
        std::string operators;
    };
    Layer* find(int id);
    QPDFObjectHandle resources();

    QPDFObjectHandle page_;
    ShownPage shown_;
    int* layerIds_;
    std::vector<Layer> layers_;
    int selected_ = 0;  // 0: the front layer made on first use
    QPDFObjectHandle resources_;
    std::map<std::pair<std::string, QPDFObjGen>, std::string> names_;  // -> resource name
};

}  // namespace vellora
