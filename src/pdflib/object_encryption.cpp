/*
 * Encrypts data added to a protected document, using the document's own parameters. of() reads the
 * methods, version, revision and key from qpdf once. string() and stream() both go through
 * encrypt(), which derives the owner object's key with QPDF::compute_data_key. It then applies RC4
 * or AES-CBC through qpdf's crypto provider.
 */
#include "pdflib/object_encryption.h"

#include <qpdf/QPDFCryptoProvider.hh>

#include <cstring>

namespace vellora {

namespace {

constexpr size_t kAesBlock = 16;

// Any other method makes the result unusable.
bool supported(QPDF::encryption_method_e method) {
    return method == QPDF::e_none || method == QPDF::e_rc4 || method == QPDF::e_aes ||
           method == QPDF::e_aesv3;
}

std::string rc4(const std::string& data, const std::string& key) {
    // A fresh provider implementation for each call, so no cipher state carries from one object to
    // the next; the output is as long as the input.
    auto crypto = QPDFCryptoProvider::getImpl();
    crypto->RC4_init(reinterpret_cast<const unsigned char*>(key.data()),
                     static_cast<int>(key.size()));
    std::string out(data.size(), '\0');
    crypto->RC4_process(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                        reinterpret_cast<unsigned char*>(out.data()));
    crypto->RC4_finalize();
    return out;
}

// CBC with a random initialisation vector written first and the data padded to whole blocks
// (always at least one byte of padding), as PDF's AES methods are.
std::string aes(const std::string& data, const std::string& key) {
    auto crypto = QPDFCryptoProvider::getImpl();
    unsigned char chain[kAesBlock];
    // The random initialisation vector starts the CBC chain and is also the first block of the
    // output.
    crypto->provideRandomData(chain, kAesBlock);
    std::string out(reinterpret_cast<const char*>(chain), kAesBlock);
    std::string padded = data;
    // The padding is between 1 and 16 bytes, each holding its own count: 20 bytes get 12 bytes of
    // value 12, and 32 bytes get a whole block of 16s.
    const size_t padding = kAesBlock - data.size() % kAesBlock;
    padded.append(padding, static_cast<char>(padding));
    // Arguments: encrypt, key, key length, CBC mode, initialisation vector.
    crypto->rijndael_init(true, reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                          true, chain);
    unsigned char in[kAesBlock];
    unsigned char block[kAesBlock];
    // The padded data is a whole number of blocks, so each step reads exactly 16 bytes.
    for (size_t at = 0; at < padded.size(); at += kAesBlock) {
        std::memcpy(in, padded.data() + at, kAesBlock);
        crypto->rijndael_process(in, block);
        out.append(reinterpret_cast<const char*>(block), kAesBlock);
    }
    crypto->rijndael_finalize();
    return out;
}

}  // namespace

ObjectEncryption ObjectEncryption::of(QPDF& pdf) {
    ObjectEncryption e;
    int permissions = 0;
    QPDF::encryption_method_e files = QPDF::e_none;
    // For an unprotected document this returns early, leaving usable() false and both methods
    // e_none.
    if (!pdf.isEncrypted(e.m_revision, permissions, e.m_version, e.m_streams, e.m_strings, files)) {
        return e;
    }
    // Before crypt filters (version 4) every string and stream is RC4-encrypted.
    if (e.m_version < 4) e.m_streams = e.m_strings = QPDF::e_rc4;
    e.m_key = pdf.getEncryptionKey();
    QPDFObjectHandle metadata = pdf.getTrailer().getKey("/Encrypt").getKey("/EncryptMetadata");
    // Metadata counts as encrypted unless the version is at least 4 and /EncryptMetadata is
    // explicitly false.
    e.m_metadataEncrypted = !(e.m_version >= 4 && metadata.isBool() && !metadata.getBoolValue());
    // An empty key also makes the encryption unusable.
    e.m_usable = !e.m_key.empty() && supported(e.m_streams) && supported(e.m_strings);
    return e;
}

std::string ObjectEncryption::string(const std::string& value, const QPDFObjGen& owner) const {
    return encrypt(value, owner, m_strings);
}

std::string ObjectEncryption::stream(const std::string& data, const QPDFObjGen& owner,
                                     bool metadata) const {
    if (metadata && !m_metadataEncrypted) return data;
    return encrypt(data, owner, m_streams);
}

std::string ObjectEncryption::encrypt(const std::string& data, const QPDFObjGen& owner,
                                      QPDF::encryption_method_e method) const {
    if (method == QPDF::e_none) return data;
    const bool usesAes = method == QPDF::e_aes || method == QPDF::e_aesv3;
    // The key of one object; for AES-256 the document's key itself.
    const std::string key = QPDF::compute_data_key(m_key, owner.getObj(), owner.getGen(), usesAes,
                                                   m_version, m_revision);
    return usesAes ? aes(data, key) : rc4(data, key);
}

}  // namespace vellora
