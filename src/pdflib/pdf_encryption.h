#pragma once

#include <QString>

#include <string>

class QPDF;
class QPDFWriter;

namespace vellora {

// The encryption a document is written with, by the library's strength numbers.
enum class Encryption { Rc4Bits40 = 0, Rc4Bits128 = 1, AesBits128 = 2, AesBits256 = 3 };

// How a document is protected when it is written.
struct Protection {
    enum class Kind { None, AsOpened, New };
    Kind kind = Kind::None;
    QString ownerPassword;
    QString userPassword;
    Encryption encryption = Encryption::Rc4Bits128;
    int permissions = -4;
};

// The bytes of a password as the encryption takes it: UTF-8, or PDFDocEncoding where that can
// hold it and `pdfDocEncoding` is asked for.
std::string passwordBytes(const QString& password, bool pdfDocEncoding);

// Sets the writer to encrypt with the protection's new passwords, strength and permissions.
void setEncryption(QPDFWriter& writer, const Protection& how);

// Whether the file's encryption dictionary states the length of the key it is encrypted with
// (from version 2 on, readers make the key from the stated length; it is optional for AES and
// often missing or wrong). True for a file that is not encrypted.
bool statesItsKeyLength(QPDF& pdf);

}  // namespace vellora
