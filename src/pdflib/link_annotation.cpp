#include "link_annotation.h"

#include <algorithm>

namespace vellora {

namespace {

using Handle = QPDFObjectHandle;

Handle numbers(std::initializer_list<double> values) {
    std::vector<Handle> items;
    for (double v : values) items.push_back(Handle::newReal(v, 4));
    return Handle::newArray(items);
}

Handle destination(Handle page, const std::optional<double>& top) {
    return Handle::newArray(std::vector<Handle>{page, Handle::newName("/XYZ"), Handle::newNull(),
                                                top ? Handle::newReal(*top, 4) : Handle::newNull(),
                                                Handle::newNull()});
}

}  // namespace

void addLinkAnnotation(QPDF& pdf, Handle page, const ShownPage& shown, double left, double top,
                       double width, double height, const LinkTarget& target,
                       const LinkBorder& border) {
    // Annotation rectangles live in default user space; a turned page turns the box with it.
    const Affine& m = shown.toPageSpace;
    const double xs[4] = {m.mapX(left, top), m.mapX(left + width, top), m.mapX(left, top - height),
                          m.mapX(left + width, top - height)};
    const double ys[4] = {m.mapY(left, top), m.mapY(left + width, top), m.mapY(left, top - height),
                          m.mapY(left + width, top - height)};
    const auto [x0, x1] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [y0, y1] = std::minmax_element(std::begin(ys), std::end(ys));

    Handle annotation = Handle::newDictionary();
    annotation.replaceKey("/Type", Handle::newName("/Annot"));
    annotation.replaceKey("/Subtype", Handle::newName("/Link"));
    annotation.replaceKey("/Rect", numbers({*x0, *y0, *x1, *y1}));
    annotation.replaceKey("/Border", numbers({0, 0, border.visible ? 1.0 : 0.0}));
    if (border.visible) {
        annotation.replaceKey("/C", numbers({border.red, border.green, border.blue}));
    }
    switch (target.kind) {
        case LinkTarget::Kind::Web: {
            Handle action = Handle::newDictionary();
            action.replaceKey("/S", Handle::newName("/URI"));
            action.replaceKey("/URI", Handle::newString(target.address.toStdString()));
            annotation.replaceKey("/A", action);
            break;
        }
        case LinkTarget::Kind::Page:
            annotation.replaceKey("/Dest", destination(target.page, target.top));
            break;
        case LinkTarget::Kind::File: {
            Handle file = Handle::newDictionary();
            file.replaceKey("/Type", Handle::newName("/Filespec"));
            file.replaceKey("/F", Handle::newString(target.address.toStdString()));
            file.replaceKey("/UF", Handle::newUnicodeString(target.address.toStdString()));
            Handle action = Handle::newDictionary();
            action.replaceKey("/S", Handle::newName("/GoToR"));
            action.replaceKey("/F", file);
            // Pages of another document are named by their index from 0.
            action.replaceKey(
                "/D",
                destination(Handle::newInteger(std::max(target.pageNumber, 1) - 1), target.top));
            action.replaceKey("/NewWindow", Handle::newBool(target.newWindow));
            annotation.replaceKey("/A", action);
            break;
        }
    }
    annotation.replaceKey("/P", page);
    annotation = pdf.makeIndirectObject(annotation);

    Handle annots = page.getKey("/Annots");
    if (!annots.isArray()) {
        annots = Handle::newArray();
        page.replaceKey("/Annots", annots);
    }
    annots.appendItem(annotation);
}

}  // namespace vellora
