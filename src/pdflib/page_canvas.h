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

    QPDFObjectHandle page() const { return m_page; }
    const ShownPage& shown() const { return m_shown; }

    int newLayer();  // in front of all others; returns its id
    bool selectLayer(int id);
    void selectFrontLayer();  // later drawing goes to a front layer made on first use
    int layerCount() const { return static_cast<int>(m_layers.size()); }
    bool moveLayer(int id, int position);  // position 1 is the bottom
    bool hasLayer(int id) const;

    // A new drawing operation on the selected layer: the string to write its operators into.
    std::string& newOperation();
    bool hasDrawing() const;
    // Every drawing operation waiting to be written.
    void forEachOperation(const std::function<void(const std::string&)>& visit) const;

    // The name under which `object` is listed in the page's resources of that category
    // ("/Font", "/XObject", "/ExtGState"), adding it when needed.
    std::string resourceName(const char* category, QPDFObjectHandle object,
                             const std::string& preferredName);

    // Writes the drawn layers into the page's /Contents, with streams made by streamFor (which
    // may hand out one stream for equal data; `alike` says that other pages may well draw the
    // same). Runs of operations that isShared picks go into streams of their own, apart from the
    // others, so that what many pages draw alike can be one stream for all of them. The canvas is
    // then a single layer again: the page's content.
    using StreamMaker = std::function<QPDFObjectHandle(const std::string& data, bool alike)>;
    using SharedTest = std::function<bool(const std::string&)>;
    void writeInto(const StreamMaker& streamFor, const SharedTest& isShared);

  private:
    struct Layer {
        int id = 0;
        bool existingContent = false;
        std::vector<std::string> operations;
    };
    Layer* find(int id);
    QPDFObjectHandle resources();

    QPDFObjectHandle m_page;
    ShownPage m_shown;
    int* m_layerIds;
    std::vector<Layer> m_layers;
    int m_selected = 0;  // 0: the front layer made on first use
    QPDFObjectHandle m_resources;
    std::map<std::pair<std::string, QPDFObjGen>, std::string> m_names;  // -> resource name
};

}  // namespace vellora
