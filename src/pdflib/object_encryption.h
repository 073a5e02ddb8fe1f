#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>

#include <string>

namespace vellora {

// Encrypts what an update adds to a protected document with the document's own key, as its
// security handler does for every object of the file: strings and stream data, each with the
// key of the object that holds them (RC4, AES-128 or AES-256, as the document's methods say).
class ObjectEncryption {
  public:
    // How the document `pdf` encrypts its objects; usable() is false when it is not protected or
    // uses a method other than those above (such a document cannot be appended to).
    static ObjectEncryption of(QPDF& pdf);

    bool usable() const { return m_usable; }
    std::string string(const std::string& value, const QPDFObjGen& owner) const;
    // `metadata`: the stream is the document's XMP metadata, left readable when the document
    // says so (/EncryptMetadata false).
    std::string stream(const std::string& data, const QPDFObjGen& owner, bool metadata) const;

  private:
    std::string encrypt(const std::string& data, const QPDFObjGen& owner,
                        QPDF::encryption_method_e method) const;

    bool m_usable = false;
    std::string m_key;
    int m_version = 0;
    int m_revision = 0;
    QPDF::encryption_method_e m_streams = QPDF::e_none;
    QPDF::encryption_method_e m_strings = QPDF::e_none;
    bool m_metadataEncrypted = true;
};

}  // namespace vellora
