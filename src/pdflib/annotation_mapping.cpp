/*
 * Moves a page's annotations along with content that an affine map moves. mapAnnotations visits
 * each annotation dictionary once, guarded by the shared moved set. It replaces /Rect with the
 * bounding box of its mapped corners, maps the point lists of the listed keys and of each /InkList
 * stroke, and scales the font sizes in /DA. A value that is not an even list of finite numbers is
 * left untouched.
 */
#include "annotation_mapping.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vellora {

namespace {

using Handle = QPDFObjectHandle;

// The numbers of an array of an even count, or nothing when it is not one.
std::optional<std::vector<double>> pointList(Handle array) {
    // An odd count or a non-array is refused, while an empty array passes as an empty list.
    if (!array.isArray() || array.getArrayNItems() % 2 != 0) return std::nullopt;
    std::vector<double> values;
    for (Handle item : array.aitems()) {
        double v = 0;
        // A single non-numeric or non-finite item rejects the whole list, so the key keeps its old
        // value.
        if (!item.getValueAsNumber(v) || !std::isfinite(v)) return std::nullopt;
        values.push_back(v);
    }
    return values;
}

Handle numberArray(const std::vector<double>& values) {
    std::vector<Handle> items;
    // qpdf's newReal writes each value with four decimal places.
    for (double v : values) items.push_back(Handle::newReal(v, 4));
    return Handle::newArray(items);
}

Handle mappedPoints(const std::vector<double>& values, const Affine& map) {
    std::vector<double> mapped;
    // Each x,y pair is mapped together because a rotation or shear makes each output depend on
    // both inputs.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        mapped.push_back(map.mapX(values[i], values[i + 1]));
        mapped.push_back(map.mapY(values[i], values[i + 1]));
    }
    return numberArray(mapped);
}

void mapPointsKey(Handle annotation, const char* key, const Affine& map) {
    if (const auto values = pointList(annotation.getKey(key))) {
        annotation.replaceKey(key, mappedPoints(*values, map));
    }
}

void mapRect(Handle annotation, const Affine& map) {
    double llx, lly, urx, ury;
    if (!readBox(annotation.getKey("/Rect"), llx, lly, urx, ury)) return;
    // All four corners are needed under rotation: turning [0 0 10 20] by 90° (x,y → -y,x) gives
    // corners spanning [-20 0 0 10].
    const double corners[4][2] = {{llx, lly}, {urx, lly}, {llx, ury}, {urx, ury}};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const auto& [x, y] : corners) {
        x0 = std::min(x0, map.mapX(x, y)), x1 = std::max(x1, map.mapX(x, y));
        y0 = std::min(y0, map.mapY(x, y)), y1 = std::max(y1, map.mapY(x, y));
    }
    annotation.replaceKey("/Rect", numberArray({x0, y0, x1, y1}));
}

// A field's default appearance with the font size before each Tf times `factor`, so that text a
// reader lays out again fits the scaled field (0, the automatic size, stays 0).
void scaleFontSizes(Handle annotation, double factor) {
    Handle da = annotation.getKey("/DA");
    if (!da.isString()) return;
    // Latin-1 keeps every byte as it was.
    const QString text = QString::fromLatin1(da.getStringValue());
    static const QRegularExpression sizeBeforeTf(
        QStringLiteral("([-+]?(?:\\d+\\.?\\d*|\\.\\d+))(\\s+Tf\\b)"));
    QString scaled;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : sizeBeforeTf.globalMatch(text)) {
        // Copies the text between matches unchanged, so only the size numbers before Tf change.
        scaled += text.mid(done, m.capturedStart(1) - done);
        // With factor 0.5, "/Helv 12 Tf 0 g" becomes "/Helv 6 Tf 0 g", and a size of 0 stays 0.
        scaled += QString::number(m.captured(1).toDouble() * factor, 'g', 6) + m.captured(2);
        done = m.capturedEnd(2);
    }
    // With no size before any Tf, /DA is not rewritten.
    if (done == 0) return;
    scaled += text.mid(done);
    annotation.replaceKey("/DA", Handle::newString(scaled.toLatin1().toStdString()));
}

}  // namespace

void mapAnnotations(Handle page, const Affine& map, std::set<QPDFObjGen>& moved) {
    Handle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) return;
    for (Handle annotation : annotations.aitems()) {
        if (!annotation.isDictionary()) continue;
        // Direct dictionaries cannot be shared, so only indirect ones are tracked. An object
        // already in moved, from this page or an earlier one, is skipped.
        if (annotation.isIndirect() && !moved.insert(annotation.getObjGen()).second) continue;
        mapRect(annotation, map);
        // The square root of the absolute determinant is the scale of area. A uniform scale of 2
        // gives 4 and so factor 2, and a=2 with d=0.5 gives factor 1.
        scaleFontSizes(annotation, std::sqrt(std::abs(map.a * map.d - map.b * map.c)));
        for (const char* key : {"/QuadPoints", "/L", "/CL", "/Vertices"}) {
            mapPointsKey(annotation, key, map);
        }
        Handle ink = annotation.getKey("/InkList");
        if (ink.isArray()) {
            std::vector<Handle> strokes;
            for (Handle stroke : ink.aitems()) {
                const auto values = pointList(stroke);
                // A stroke that is not a usable number list is kept as it was, while the other
                // strokes are still mapped.
                strokes.push_back(values ? mappedPoints(*values, map) : stroke);
            }
            annotation.replaceKey("/InkList", Handle::newArray(strokes));
        }
    }
}

}  // namespace vellora
