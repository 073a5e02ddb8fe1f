#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

// Signed documents for tests: poppler's pdfsig signs and verifies with a certificate that NSS's
// certutil makes on the fly, so no key or certificate is kept in the repository.
namespace vellora::test {

// pdfsig's verdict on one signature of a file, in the order pdfsig lists them.
struct SignatureVerdict {
    QString fieldName;
    QString validation;            // "Signature is Valid.", "Digest Mismatch." ...
    bool coversWholeFile = false;  // "Total document signed": nothing was appended after it
    bool isValid() const { return validation == QLatin1String("Signature is Valid."); }
};

// An NSS database in a temporary folder holding a self-signed certificate and its key, made
// when the signer is constructed.
//
//   TestSigner signer;
//   if (!TestSigner::missingTools().isEmpty()) GTEST_SKIP() << ...;
//   ASSERT_TRUE(signer.isReady()) << signer.errorText().toStdString();
//   ASSERT_TRUE(signer.sign(plain, signed)) << signer.errorText().toStdString();
//   for (const SignatureVerdict& v : signer.verdicts(signed)) EXPECT_TRUE(v.isValid());
class TestSigner {
  public:
    TestSigner();
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;

    // The tools signing needs that are not installed, for a skip message; empty when all are.
    static QStringList missingTools();

    bool isReady() const { return m_ready; }
    // What went wrong in the last step, with the tool's own messages.
    QString errorText() const { return m_error; }

    // Adds a signature to `source` and writes the signed file to `target` (pdfsig appends it).
    // `password` opens an encrypted source.
    bool sign(const QString& source, const QString& target, const QString& password = {});
    // pdfsig's verdict on each signature; empty when the file holds none or cannot be read.
    QList<SignatureVerdict> verdicts(const QString& pdfPath, const QString& password = {});

  private:
    QString database() const;

    QTemporaryDir m_dir;
    bool m_ready = false;
    QString m_error;
};

// Signs `source` into `target` once, with a signer of its own; false with *error set when a tool
// fails.
inline bool signPdfForTest(const QString& source, const QString& target, QString* error) {
    TestSigner signer;
    if (signer.isReady() && signer.sign(source, target)) return true;
    *error = signer.errorText();
    return false;
}

}  // namespace vellora::test
