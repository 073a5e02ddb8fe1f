// Saving a PdfDocument by appending an update to the file it was read from.
#include "buffered_file_source.h"
#include "file_bytes_copy.h"
#include "incremental_update.h"
#include "page_tree_repair.h"
#include "pdf_document.h"
#include "pdf_encryption.h"
#include "qpdf_reason.h"
#include "update_objects.h"

#include <qpdf/QPDFXRefEntry.hh>

namespace vellora {

namespace {

// The highest object number of the file as read: later objects are this document's own.
int lastObjectOfFile(QPDF& pdf) {
    const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
    return table.empty() ? 0 : table.rbegin()->first.getObj();
}

}  // namespace

QString PdfDocument::whyNotAppendable() {
    if (!m_source) return QStringLiteral("it was not read from a file");
    // A protected document keeps its protection as it is, or it is written anew.
    if (m_protection.kind == Protection::Kind::New) {
        return QStringLiteral("it gets a new protection");
    }
    if (m_wasEncrypted && m_protection.kind != Protection::Kind::AsOpened) {
        return QStringLiteral("it loses its protection");
    }
    // Readers would make another key from the length it states; rewritten, it states the right one.
    if (!statesItsKeyLength(*m_pdf))
        return QStringLiteral("its protection states a wrong key length");
    if (m_wasEncrypted && !ObjectEncryption::of(*m_pdf).usable()) {
        return QStringLiteral("it is protected with a method that cannot be added to");
    }
    // What qpdf repaired would differ from what other readers find in the original bytes.
    if (m_pdf->anyWarnings()) return QStringLiteral("it needed repair to open");
    if (!pageTreeIsSound(*m_pdf)) return QStringLiteral("its page tree needs repair");
    return {};
}

std::string PdfDocument::appendedUpdate(const LastRevision& base) {
    declareVersionNeeded();
    const int lastOriginal = lastObjectOfFile(*m_pdf);
    std::set<QPDFObjGen> touched = m_changedInPlace;
    touched.insert(m_fittedAnnotations.begin(), m_fittedAnnotations.end());
    const std::vector<QPDFObjGen> changed = changedObjects(*m_pdf, m_opened, touched, lastOriginal);

    IncrementalUpdate update;
    update.base = base;
    update.trailer = m_pdf->getTrailer();
    const ObjectEncryption encryption = ObjectEncryption::of(*m_pdf);
    if (m_wasEncrypted) update.encryption = &encryption;
    update.lastOriginal = lastOriginal;
    for (const QPDFObjGen& og : changed) update.objects.push_back(m_pdf->getObjectByObjGen(og));
    return incrementalUpdateBytes(update);
}

PendingFile PdfDocument::writeAppendedPending(const QString& path, const LastRevision& base,
                                              const PendingFileOptions& options, QString& error) {
    std::string update;
    try {
        update = appendedUpdate(base);
    } catch (const std::exception& e) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, qpdfReason(e));
        return {};
    }
    const int fd = m_source->fileDescriptor();
    return writeFilePending(
        path,
        [&](std::FILE* file, QString& reason) {
            if (!copyFileBytes(fd, base.fileSize, file, reason)) return false;
            return std::fwrite(update.data(), 1, update.size(), file) == update.size();
        },
        error, options);
}

}  // namespace vellora
