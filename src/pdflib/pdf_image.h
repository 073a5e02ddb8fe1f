#pragma once

#include "encoded_picture.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <memory>

namespace vellora {

// A picture added to one document as an image XObject, stored once and drawn on any page.
class PdfImage {
  public:
    PdfImage(QPDF& pdf, std::shared_ptr<const EncodedPicture> picture);

    int width() const { return m_picture->width; }
    int height() const { return m_picture->height; }

    // Pixels whose colour lies between the two colours (channels 0..1 each) are drawn transparent
    // from now on.
    void setMaskRange(double red1, double green1, double blue1, double red2, double green2,
                      double blue2);
    // The XObject to draw: the picture itself, or a copy with the mask range made transparent
    // (made once per range).
    QPDFObjectHandle xobject(QPDF& pdf);

  private:
    QPDFObjectHandle makeXObject(QPDF& pdf, const std::shared_ptr<Buffer>& alpha) const;

    std::shared_ptr<const EncodedPicture> m_picture;
    QPDFObjectHandle m_xobject;
    bool m_hasMask = false;
    std::array<int, 6> m_maskRange{};
    std::map<std::array<int, 6>, QPDFObjectHandle> m_masked;
};

}  // namespace vellora
