#include "pdflib/pdf_opening.h"

#include <QFile>
#include <QFileInfo>

#include "pdflib/buffered_file_source.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <exception>
#include <limits>

namespace vellora {

namespace {

// Readers look for "%PDF-" within the first kilobyte of a file.
constexpr qint64 kPdfHeaderWindow = 1024;

OpenedPdf failure(PdfError error, const QString& text) {
    OpenedPdf result;
    result.error = error;
    result.errorText = text;
    return result;
}

// qpdf prefixes its messages with the file name and offset; the message itself is the reason.
QString reasonOf(const QPDFExc& error) {
    const std::string message = error.getMessageDetail();
    return QString::fromStdString(message.empty() ? std::string(error.what()) : message);
}

// qpdf numbers a new object one past the highest it knows, and to know them all it parses every
// object of the file the first time an object is made: most of a stamp's time and memory on a
// large book. Marking that pass done before anything is read skips it...
void skipResolvingEveryObject(QPDF& pdf) {
    pdf.fixDanglingReferences();
}

// ...so the highest object number the file defines must be known to qpdf before anything is
// made: one below the trailer's /Size, as every update of a file counts, or the highest in the
// cross-reference where a damaged file's /Size says less. A /Size far beyond every object the
// file has is not believed: numbers near the limit of an int would leave no room for new ones.
void numberNewObjectsAfterTheFilesOwn(QPDF& pdf) {
    constexpr long long kBelievableGap = 1 << 20;
    const auto table = pdf.getXRefTable();
    long long highest = table.empty() ? 0 : table.rbegin()->first.getObj();
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    if (size.isInteger() && size.getIntValue() - 1 > highest &&
        size.getIntValue() - 1 - highest <= kBelievableGap) {
        highest = size.getIntValue() - 1;
    }
    if (highest > 0 && highest < std::numeric_limits<int>::max()) {
        pdf.getObject(static_cast<int>(highest), 0);  // made known to qpdf, not read
    }
}

}  // namespace

QString damagedFileReason(const std::exception& error) {
    const auto* qpdfError = dynamic_cast<const QPDFExc*>(&error);
    return QStringLiteral("Damaged or not a PDF file: %1")
        .arg(qpdfError ? reasonOf(*qpdfError) : QString::fromLocal8Bit(error.what()));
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

OpenedPdf openPdfFile(const QString& path, const QString& password) {
    const QFileInfo info(path);
    if (!info.exists()) return failure(PdfError::Failed, QStringLiteral("File not found"));
    if (!info.isFile()) return failure(PdfError::Failed, QStringLiteral("Not a file"));
    if (!info.isReadable()) {
        return failure(PdfError::Failed, QStringLiteral("Permission denied"));
    }
    // Without a header where readers look for it, qpdf would rebuild the cross-reference by
    // reading the whole file: seconds for a large file of zeros, on every preview.
    {
        QFile head(path);
        if (!head.open(QIODevice::ReadOnly)) {
            return failure(PdfError::Failed,
                           QStringLiteral("Cannot read the file: %1").arg(head.errorString()));
        }
        if (!head.read(kPdfHeaderWindow).contains("%PDF-")) {
            return failure(PdfError::Failed,
                           QStringLiteral("Damaged or not a PDF file: no PDF header"));
        }
    }

    const std::string fileName = QFile::encodeName(path).toStdString();
    QString passwordError;
    for (const std::string& candidate : pdfPasswordCandidates(password)) {
        std::shared_ptr<BufferedFileSource> source;
        try {
            // Buffered: qpdf reads the cross-reference table a line at a time, and through stdio
            // every line costs a seek and a read.
            source = std::make_shared<BufferedFileSource>(fileName);
        } catch (const std::exception& error) {
            return failure(PdfError::Failed, QStringLiteral("Cannot read the file: %1")
                                                 .arg(QString::fromLocal8Bit(error.what())));
        }
        try {
            auto pdf = std::make_shared<QPDF>();
            pdf->setSuppressWarnings(true);
            skipResolvingEveryObject(*pdf);
            pdf->processInputSource(source, candidate.c_str());
            pdf->getRoot();  // a file without a document catalog holds no document
            numberNewObjectsAfterTheFilesOwn(*pdf);
            OpenedPdf opened;
            opened.pdf = std::move(pdf);
            opened.password = candidate;
            opened.source = std::move(source);
            return opened;
        } catch (const QPDFExc& error) {
            if (error.getErrorCode() == qpdf_e_system) {
                return failure(PdfError::Failed,
                               QStringLiteral("Cannot read the file: %1").arg(reasonOf(error)));
            }
            if (error.getErrorCode() != qpdf_e_password) {
                return failure(PdfError::Failed, damagedFileReason(error));
            }
            passwordError = password.isEmpty() ? QStringLiteral("A password is needed")
                                               : QStringLiteral("Wrong password");
        } catch (const std::exception& error) {
            return failure(PdfError::Failed, damagedFileReason(error));
        }
    }
    return failure(PdfError::PasswordNeeded, passwordError);
}

}  // namespace vellora
