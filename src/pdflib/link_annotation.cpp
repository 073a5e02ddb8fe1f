/*
 * Creates link annotations on a page and draws the borders of a page's existing links onto a
 * rendered picture of it. addLinkAnnotation maps a box in shown coordinates through
 * shown.toPageSpace into default user space and fills in /Rect, /Border and /C. It then adds one
 * of three targets: a /URI action, a /Dest, or a /GoToR action. The new indirect annotation is
 * appended to a copy of the page's /Annots. paintLinkBorders runs the inverse of that same
 * mapping, scales each visible link's /Rect to the picture's pixels and paints its border as four
 * filled rectangles.
 */
#include "link_annotation.h"

#include "content_writer.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace vellora {

namespace {

using Handle = QPDFObjectHandle;

// Each value passes through writableNumber and is written as a real with at most four decimals.
Handle numbers(std::initializer_list<double> values) {
    std::vector<Handle> items;
    for (double v : values) items.push_back(Handle::newReal(writableNumber(v), 4));
    return Handle::newArray(items);
}

// An /XYZ destination whose null left and zoom keep the reader's current values; a missing top
// keeps the current vertical position too, and top 700 gives [page /XYZ null 700 null].
Handle destination(Handle page, const std::optional<double>& top) {
    return Handle::newArray(std::vector<Handle>{
        page, Handle::newName("/XYZ"), Handle::newNull(),
        top ? Handle::newReal(writableNumber(*top), 4) : Handle::newNull(), Handle::newNull()});
}

// The annotation's border width in points: /BS /W, else the third number of /Border, else the
// default border of one point.
double borderWidth(Handle annotation) {
    double width = 1;
    Handle style = annotation.getKey("/BS");
    Handle border = annotation.getKey("/Border");
    // A /BS without a numeric /W falls through to /Border rather than giving up.
    if (style.isDictionary() && style.getKey("/W").getValueAsNumber(width)) return width;
    if (border.isArray() && border.getArrayNItems() >= 3) {
        // A non-numeric third item leaves the width at 1: /Border [0 0 2] gives 2, while [0 0]
        // gives 1.
        border.getArrayItem(2).getValueAsNumber(width);
    }
    return width;
}

// /C as gray, RGB or CMYK; invalid (no border drawn) when missing or empty.
QColor borderColour(Handle annotation) {
    Handle c = annotation.getKey("/C");
    if (!c.isArray()) return {};
    std::vector<double> v;
    // One non-numeric component rejects the whole colour; an empty array, two components or more
    // than four also give an invalid colour.
    for (Handle item : c.aitems()) {
        double value = 0;
        if (!item.getValueAsNumber(value)) return {};
        v.push_back(std::clamp(value, 0.0, 1.0));
    }
    switch (v.size()) {
        case 1:
            return QColor::fromRgbF(v[0], v[0], v[0]);
        case 3:
            return QColor::fromRgbF(v[0], v[1], v[2]);
        case 4:
            return QColor::fromCmykF(v[0], v[1], v[2], v[3]).toRgb();
        default:
            return {};
    }
}

}  // namespace

void paintLinkBorders(QImage& picture, Handle page) {
    Handle annotations = page.getKey("/Annots");
    if (!annotations.isArray() || picture.isNull()) return;
    const ShownPage shown = shownPage(page);
    // The inverse takes default user space back to shown coordinates.
    const Affine toShown = shown.toPageSpace.inverted();
    // Pixels per shown unit: a page 612 wide drawn 1224 pixels wide gives sx 2.
    const double sx = picture.width() / shown.width;
    const double sy = picture.height() / shown.height;
    QPainter painter(&picture);
    for (Handle a : annotations.aitems()) {
        if (!a.isDictionary() || !a.getKey("/Subtype").isNameAndEquals("/Link")) continue;
        Handle flags = a.getKey("/F");
        // Bit value 2 of /F is the Hidden flag.
        if (flags.isInteger() && (flags.getIntValue() & 2) != 0) continue;  // hidden
        double llx, lly, urx, ury;
        if (!readBox(a.getKey("/Rect"), llx, lly, urx, ury)) continue;
        const double width = borderWidth(a);
        const QColor colour = borderColour(a);
        // Also rejects a NaN width; /Border [0 0 0], which addLinkAnnotation writes for invisible
        // borders, draws nothing.
        if (!(width > 0) || !colour.isValid()) continue;
        // Corners in pixels of the picture (y down).
        double left = picture.width(), right = 0, top = picture.height(), bottom = 0;
        // All four corners are mapped, as a turned page can swap the axes; their minimum and
        // maximum give the box.
        for (const auto& [x, y] : {std::pair{llx, lly}, {urx, lly}, {llx, ury}, {urx, ury}}) {
            const double px = toShown.mapX(x, y) * sx;
            // Shown y grows upwards from the bottom and pixel y grows downwards, hence the flip.
            const double py = (shown.height - toShown.mapY(x, y)) * sy;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
        // Whole pixels, centred on the edges, as readers snap thin lines to the pixel grid.
        const int t = std::max(1, static_cast<int>(std::lround(width * (sx + sy) / 2)));
        // Shifts each edge back by half the thickness before rounding: left 100.3 with t 2 gives
        // 99, so the line covers pixels 99 and 100.
        const auto snap = [t](double edge) {
            return static_cast<int>(std::lround(edge - t / 2.0));
        };
        const int l = snap(left), r = snap(right), tp = snap(top), b = snap(bottom);
        // The two vertical lines reach down to b + t so that they cover the corners; the two
        // horizontal lines follow.
        painter.fillRect(QRect(l, tp, t, b - tp + t), colour);
        painter.fillRect(QRect(r, tp, t, b - tp + t), colour);
        painter.fillRect(QRect(l, tp, r - l + t, t), colour);
        painter.fillRect(QRect(l, b, r - l + t, t), colour);
    }
}

void addLinkAnnotation(QPDF& pdf, Handle page, const ShownPage& shown, double left, double top,
                       double width, double height, const LinkTarget& target,
                       const LinkBorder& border, const WatermarkMark& mark) {
    // Annotation rectangles live in default user space; a turned page turns the box with it.
    const Affine& m = shown.toPageSpace;
    // Shown y grows upwards, so the box's bottom edge is top - height.
    const double xs[4] = {m.mapX(left, top), m.mapX(left + width, top), m.mapX(left, top - height),
                          m.mapX(left + width, top - height)};
    const double ys[4] = {m.mapY(left, top), m.mapY(left + width, top), m.mapY(left, top - height),
                          m.mapY(left + width, top - height)};
    // The bounding box of the mapped corners keeps /Rect in lower-left, upper-right order on any
    // turn.
    const auto [x0, x1] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [y0, y1] = std::minmax_element(std::begin(ys), std::end(ys));

    Handle annotation = Handle::newDictionary();
    annotation.replaceKey("/Type", Handle::newName("/Annot"));
    annotation.replaceKey("/Subtype", Handle::newName("/Link"));
    annotation.replaceKey("/Rect", numbers({*x0, *y0, *x1, *y1}));
    // A third number of 0 means no border; a visible one is one point wide.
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
            // The address is given as a byte string in /F and as a Unicode string in /UF.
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
    // The page gets an array of its own: one that other pages share, or that is an object of
    // its own, is left as it is (an appended save writes the page, not that array).
    Handle annots = page.getKey("/Annots");
    // A new direct array holding the same items as the page's array, or an empty one when the page
    // has none.
    annots = annots.isArray() ? annots.shallowCopy() : Handle::newArray();
    if (mark.isSet()) {
        // Unique among the page's annotations, as annotation names must be.
        std::set<std::string> taken;
        for (Handle a : annots.aitems()) {
            if (a.isDictionary() && a.getKey("/NM").isString())
                taken.insert(a.getKey("/NM").getUTF8Value());
        }
        std::string name;
        // Starts at the annotation count plus one and counts up until the name is free: with two
        // annotations it tries 3, then 4 and so on.
        for (int number = annots.getArrayNItems() + 1; name.empty() || taken.count(name) > 0;
             ++number) {
            name = markedAnnotationName(mark, number);
        }
        annotation.replaceKey("/NM", Handle::newUnicodeString(name));
    }
    // Made indirect so that the page's array holds a reference to the annotation.
    annotation = pdf.makeIndirectObject(annotation);
    annots.appendItem(annotation);
    page.replaceKey("/Annots", annots);
}

}  // namespace vellora
