#include "pdflib/saved_pdf_check.h"

#include <QFile>

#include "pdflib/buffered_file_source.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <exception>
#include <memory>

namespace vellora {

bool checkSavedPdf(const QString& path, const SavedPdfExpectation& expected, QString& reason) {
    const auto fail = [&reason](const QString& why) {
        reason = QStringLiteral("the written file does not open again (%1)").arg(why);
        return false;
    };
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // A file that needs repairing would open differently in every reader.
        pdf.setAttemptRecovery(false);
        // Buffered as every other reading: the cross-reference is read a line at a time.
        pdf.processInputSource(
            std::make_shared<BufferedFileSource>(QFile::encodeName(path).toStdString()),
            expected.password.c_str());
        QPDFObjectHandle trailer = pdf.getTrailer();
        if (!trailer.getKey("/Size").isInteger()) return fail(QStringLiteral("no /Size"));
        const auto pages = static_cast<int>(pdf.getAllPages().size());
        if (pages != expected.pageCount) {
            return fail(
                QStringLiteral("%1 pages instead of %2").arg(pages).arg(expected.pageCount));
        }
        // What readers that go by the page count find.
        QPDFObjectHandle declared = pdf.getRoot().getKey("/Pages").getKey("/Count");
        if (!declared.isInteger() || declared.getIntValue() != pages) {
            return fail(QStringLiteral("its page tree does not count its %1 pages").arg(pages));
        }
        if (!pdf.isEncrypted()) {
            return expected.encryptionKey.empty() ? true
                                                  : fail(QStringLiteral("its protection is gone"));
        }
        const std::string key = pdf.getEncryptionKey();
        QPDFObjectHandle encrypt = trailer.getKey("/Encrypt");
        QPDFObjectHandle version = encrypt.getKey("/V");
        QPDFObjectHandle length = encrypt.getKey("/Length");
        // From version 2 on the stated length is what readers make the key from.
        if (version.isInteger() && version.getIntValue() >= 2 &&
            !(length.isInteger() &&
              length.getIntValue() == static_cast<long long>(key.size()) * 8)) {
            return fail(QStringLiteral("its key length is not the one it is encrypted with"));
        }
        if (!expected.encryptionKey.empty() && key != expected.encryptionKey) {
            return fail(QStringLiteral("it is not encrypted with the document's key"));
        }
        return true;
    } catch (const QPDFExc& e) {
        // Without the temporary file's name, which means nothing to the user.
        return fail(QString::fromStdString(e.getMessageDetail()));
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace vellora
