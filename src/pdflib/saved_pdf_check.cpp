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
        // The count readers go by. The tree was made to agree with it before writing
        // (repairPageTree), so the pages themselves need not be read.
        QPDFObjectHandle tree = pdf.getRoot().getKey("/Pages");
        QPDFObjectHandle count = tree.getKey("/Count");
        const long long pages = count.isInteger() ? count.getIntValue() : -1;
        if (pages < 0) return fail(QStringLiteral("its page tree has no readable page count"));
        if (pages != expected.pageCount || tree.getKey("/Kids").getArrayNItems() < 1) {
            return fail(QStringLiteral("its page tree counts %1 pages instead of %2")
                            .arg(pages)
                            .arg(expected.pageCount));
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
