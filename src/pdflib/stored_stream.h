#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

namespace vellora {

// A new stream holding `data`, Flate-compressed when that pays off. The writer copies every
// stream as it is, so new streams are compressed here, once.
QPDFObjectHandle newStoredStream(QPDF& pdf, const std::string& data);

// Replaces a stream's data in the same way.
void storeStreamData(QPDFObjectHandle stream, const std::string& data);

}  // namespace vellora
