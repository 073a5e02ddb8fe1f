#pragma once

#include <QString>

#include <qpdf/Buffer.hh>

#include <array>
#include <memory>
#include <string>

namespace vellora {

// A picture file encoded once for PDF, to be stored in any number of documents without being
// decoded or compressed again. JPEG data is kept as it is (DCTDecode); other pictures become
// Flate-compressed pixels, with their transparency as a separate soft mask.
struct EncodedPicture {
    QString path;
    int width = 0;
    int height = 0;
    std::string colourSpace;  // "/DeviceRGB" or "/DeviceGray"
    std::string filter;       // "/DCTDecode" or "/FlateDecode"
    std::shared_ptr<Buffer> data;
    std::shared_ptr<Buffer> alpha;  // Flate-compressed 8-bit mask, null when opaque

    // Null with a reason when the file cannot be read as a picture.
    static std::shared_ptr<const EncodedPicture> load(const QString& path, QString& error);

    // A soft mask that hides pixels within the colour range (red, green and blue, each low and
    // high, 0..255) on top of the picture's own transparency; Flate-compressed.
    std::shared_ptr<Buffer> maskOutRange(const std::array<int, 6>& range) const;
};

}  // namespace vellora
