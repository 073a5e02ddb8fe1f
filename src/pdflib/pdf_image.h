#pragma once

#include <QImage>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <string>

namespace vellora {

// A picture added to one document as an image XObject, stored once and drawn on any page.
// JPEG files keep their compressed data (DCTDecode); other pictures are stored as pixels that
// the writer compresses, with their alpha channel as a soft mask.
class PdfImage {
  public:
    // Null image (isNull()) when the file cannot be read; error says why.
    static PdfImage fromFile(QPDF& pdf, const QString& path, QString& error);

    bool isNull() const { return width_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Colour range (each channel 0..255, low and high) drawn transparent; none when unset.
    void setMaskRange(const std::array<int, 6>& range) { maskRange_ = range, hasMask_ = true; }
    // The XObject to draw: the picture itself, or a copy with the mask range made transparent.
    QPDFObjectHandle xobject(QPDF& pdf);

  private:
    QPDFObjectHandle makeXObject(QPDF& pdf, const QByteArray* alpha) const;

    QPDFObjectHandle xobject_;
    int width_ = 0;
    int height_ = 0;
    // What the stream holds: either JPEG data (passed through) or raw pixels.
    std::string data_;
    bool jpeg_ = false;
    std::string colourSpace_;
    QByteArray alpha_;  // one byte per pixel when the picture has transparency
    QImage pixels_;     // decoded picture, for colour-range masks
    bool hasMask_ = false;
    std::array<int, 6> maskRange_{};
    std::map<std::array<int, 6>, QPDFObjectHandle> masked_;
};

}  // namespace vellora
