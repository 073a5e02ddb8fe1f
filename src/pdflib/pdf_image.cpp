/*
 * Builds image XObjects in one QPDF document from an encoded picture, with the picture's alpha as
 * a soft mask, and copies with a colour range masked out. The constructor makes the plain XObject
 * once. setMaskRange only records the range as 0..255 levels. xobject builds the masked copy on
 * the first request for that range and caches it, so a range used again returns the same object.
 */
#include "pdf_image.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// Marks a stream as an 8-bit image of the given size and colour space.
void describeImage(QPDFObjectHandle stream, int width, int height, const std::string& space) {
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
}

// A channel 0..1 as a level 0..255.
int level(double value) {
    // NaN and infinities count as 0; other values are clamped, then rounded: 0.5 gives 127.5, then
    // 128.
    return static_cast<int>(
        std::lround((std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0) * 255));
}

}  // namespace

void PdfImage::setMaskRange(double red1, double green1, double blue1, double red2, double green2,
                            double blue2) {
    // Each channel's two levels are ordered, so the colours can be given either way round: red 0.8
    // and 0.2 give 51 to 204.
    const auto [redLow, redHigh] = std::minmax({level(red1), level(red2)});
    const auto [greenLow, greenHigh] = std::minmax({level(green1), level(green2)});
    const auto [blueLow, blueHigh] = std::minmax({level(blue1), level(blue2)});
    m_maskRange = {redLow, redHigh, greenLow, greenHigh, blueLow, blueHigh};
    m_hasMask = true;
}

PdfImage::PdfImage(QPDF& pdf, std::shared_ptr<const EncodedPicture> picture)
    : m_picture(std::move(picture)) {
    m_xobject = makeXObject(pdf, m_picture->alpha);
}

QPDFObjectHandle PdfImage::makeXObject(QPDF& pdf, const std::shared_ptr<Buffer>& alpha) const {
    QPDFObjectHandle stream = pdf.newStream();
    stream.replaceStreamData(m_picture->data, QPDFObjectHandle::newName(m_picture->filter),
                             QPDFObjectHandle::newNull());
    describeImage(stream, m_picture->width, m_picture->height, m_picture->colourSpace);
    if (alpha) {
        QPDFObjectHandle mask = pdf.newStream();
        mask.replaceStreamData(alpha, QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
        describeImage(mask, m_picture->width, m_picture->height, "/DeviceGray");
        stream.getDict().replaceKey("/SMask", mask);
    }
    return stream;
}

QPDFObjectHandle PdfImage::xobject(QPDF& pdf) {
    // Once a range is set, m_hasMask stays true; no member of this class clears it.
    if (!m_hasMask) return m_xobject;
    auto known = m_masked.find(m_maskRange);
    if (known != m_masked.end()) return known->second;
    std::shared_ptr<Buffer> alpha = m_picture->maskOutRange(m_maskRange);
    // The masked copy takes the range's alpha in place of the picture's own. Where maskOutRange
    // gives no alpha, the plain XObject is used and cached for that range as well.
    QPDFObjectHandle masked = alpha ? makeXObject(pdf, alpha) : m_xobject;
    m_masked.emplace(m_maskRange, masked);
    return masked;
}

}  // namespace vellora
