/*
 * Stores data in a stream either as it is or Flate-compressed, by its size alone; newStoredStream
 * makes a new stream in the document and passes it to storeStreamData, so both follow one rule.
 */
#include "stored_stream.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

namespace vellora {

namespace {
// Below this, Flate's framing costs more than it saves on content operators.
constexpr size_t kCompressFrom = 256;
}  // namespace

void storeStreamData(QPDFObjectHandle stream, const std::string& data) {
    // Data under 256 bytes is stored as given, with null filter and decode parameters, so the
    // stream carries no filter afterwards.
    if (data.size() < kCompressFrom) {
        stream.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        return;
    }
    Pl_Buffer buffer("compressed stream");
    Pl_Flate deflate("deflate", &buffer, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    // Finishing flushes the deflater into the buffer; the buffer's contents are complete only
    // after this.
    deflate.finish();
    stream.replaceStreamData(buffer.getBufferSharedPointer(),
                             QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
}

QPDFObjectHandle newStoredStream(QPDF& pdf, const std::string& data) {
    QPDFObjectHandle stream = pdf.newStream();
    storeStreamData(stream, data);
    return stream;
}

}  // namespace vellora
