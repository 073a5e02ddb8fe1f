#include "pdflib/file_analysis.h"

#include <QFileInfo>

#include "pdflib/buffered_file_source.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QUtil.hh>

#include <exception>
#include <limits>
#include <memory>

namespace vellora {

namespace {

PdfFileAnalysis failure(int code, const QString& text) {
    PdfFileAnalysis result;
    result.errorCode = code;
    result.errorText = text;
    return result;
}

// Strips qpdf's "file: " prefix so that the reason reads on its own after our own file name.
QString reasonOf(const QPDFExc& error) {
    const std::string message = error.getMessageDetail();
    return QString::fromStdString(message.empty() ? std::string(error.what()) : message);
}

}  // namespace

// Whoever loads the whole document later walks the tree anyway and goes by what it finds there.
int declaredPageCount(QPDF& pdf) {
    QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
    if (!pages.isDictionary() || !pages.getKey("/Kids").isArray()) return 0;
    QPDFObjectHandle count = pages.getKey("/Count");
    if (!count.isInteger()) return 0;
    // Every page is an object of its own, so a count of at least the trailer's /Size (one more
    // than the highest object number) is a lie.
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    const long long value = count.getIntValue();
    if (!size.isInteger() || value < 1 || value >= size.getIntValue() ||
        value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

std::vector<std::string> pdfPasswordCandidates(const QString& password) {
    std::vector<std::string> candidates{password.toStdString()};
    bool ascii = true;
    for (QChar c : password) ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
        std::string pdfDoc;
        if (QUtil::utf8_to_pdf_doc(candidates.front(), pdfDoc) && pdfDoc != candidates.front())
            candidates.push_back(pdfDoc);
    }
    return candidates;
}

PdfFileAnalysis analysePdfFile(const QString& path, const QString& password) {
    const QFileInfo info(path);
    if (!info.exists()) return failure(kUnreadableFileError, QStringLiteral("File not found"));
    if (!info.isFile()) return failure(kUnreadableFileError, QStringLiteral("Not a file"));
    if (!info.isReadable()) {
        return failure(kUnreadableFileError, QStringLiteral("Permission denied"));
    }

    const std::string fileName = QFile::encodeName(path).toStdString();
    QString passwordError;
    for (const std::string& candidate : pdfPasswordCandidates(password)) {
        std::shared_ptr<InputSource> source;
        try {
            // Buffered: qpdf reads the cross-reference table a line at a time, and through stdio
            // every line costs a seek and a read.
            source = std::make_shared<BufferedFileSource>(fileName);
        } catch (const std::exception& error) {
            return failure(kUnreadableFileError, QStringLiteral("Cannot read the file: %1")
                                                     .arg(QString::fromLocal8Bit(error.what())));
        }
        try {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.processInputSource(source, candidate.c_str());
            int pageCount = declaredPageCount(pdf);
            if (pageCount == 0) {
                // Walking the page tree reaches only its nodes, not the page contents.
                pageCount = static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
            }
            if (pageCount == 0) {
                return failure(kUnreadableFileError, QStringLiteral("The document has no pages"));
            }
            PdfFileAnalysis result;
            result.pageCount = pageCount;
            return result;
        } catch (const QPDFExc& error) {
            if (error.getErrorCode() == qpdf_e_system) {
                return failure(kUnreadableFileError,
                               QStringLiteral("Cannot read the file: %1").arg(reasonOf(error)));
            }
            if (error.getErrorCode() != qpdf_e_password) {
                return failure(
                    kUnreadableFileError,
                    QStringLiteral("Damaged or not a PDF file: %1").arg(reasonOf(error)));
            }
            passwordError = password.isEmpty() ? QStringLiteral("A password is needed")
                                               : QStringLiteral("Wrong password");
        } catch (const std::exception& error) {
            return failure(kUnreadableFileError, QStringLiteral("Damaged or not a PDF file: %1")
                                                     .arg(QString::fromLocal8Bit(error.what())));
        }
    }
    return failure(kPasswordNeededError, passwordError);
}

}  // namespace vellora
