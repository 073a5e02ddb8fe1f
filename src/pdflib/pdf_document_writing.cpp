// The writing of PdfDocument: the writer's set-up, the file made sound for it, and the output.
#include "buffered_file_source.h"
#include "last_revision.h"
#include "page_tree_repair.h"
#include "pdf_document.h"
#include "pdf_encryption.h"
#include "qpdf_reason.h"
#include "saved_pdf_check.h"
#include "signature_fields.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include <optional>

namespace vellora {

void PdfDocument::finishResources() {
    flushAll();
    for (auto& [id, entry] : m_fonts) entry.font->writeFontDictionary(*m_pdf, entry.dictionary);
}

namespace {

// Transparency, soft masks and transparency groups came with PDF 1.4; some font programs need
// more.
std::vector<std::string> pdfVersionsNeeded(const std::map<int, PdfDocument::FontEntry>& fonts) {
    std::vector<std::string> versions{"1.4"};
    for (const auto& [id, entry] : fonts) versions.push_back(entry.font->minimumPdfVersion());
    return versions;
}

// "1.7" -> 17, "2.0" -> 20; 0 for what is not a version.
int versionNumber(const std::string& version) {
    const size_t dot = version.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= version.size()) return 0;
    try {
        return std::stoi(version.substr(0, dot)) * 10 + std::stoi(version.substr(dot + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

void configureWriter(QPDFWriter& writer, const std::vector<std::string>& versions,
                     const Protection& how) {
    for (const std::string& version : versions) writer.setMinimumPDFVersion(version);
    // Existing streams are copied as they are: nothing decoded, nothing recompressed.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(false);
    writer.setObjectStreamMode(qpdf_o_preserve);
    writer.setPreserveEncryption(how.kind == Protection::Kind::AsOpened);
    if (how.kind == Protection::Kind::New) setEncryption(writer, how);
}

}  // namespace

void PdfDocument::declareVersionNeeded() {
    int needed = 0;
    std::string name;
    for (const std::string& version : pdfVersionsNeeded(m_fonts)) {
        if (versionNumber(version) > needed) {
            needed = versionNumber(version);
            name = version;
        }
    }
    // Optional content, which the watermark groups are, came with 1.5.
    if ((m_watermarkGroups[0].isInitialized() || m_watermarkGroups[1].isInitialized()) &&
        versionNumber("1.5") > needed) {
        needed = versionNumber("1.5");
        name = "1.5";
    }
    QPDFObjectHandle root = m_pdf->getRoot();
    QPDFObjectHandle declared = root.getKey("/Version");
    const int current =
        std::max(versionNumber(m_pdf->getPDFVersion()),
                 declared.isName() ? versionNumber(declared.getName().substr(1)) : 0);
    if (needed > current) root.replaceKey("/Version", QPDFObjectHandle::newName("/" + name));
}

void PdfDocument::readyForWriting() {
    repairPageTree(*m_pdf);
    // The writer puts its own /Size into the trailer, but only where the trailer had one; without
    // it a reader rebuilds the cross-reference from whatever looks like an object.
    QPDFObjectHandle trailer = m_pdf->getTrailer();
    if (!trailer.getKey("/Size").isInteger())
        trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
    // Kept protection is copied with the key length the file states, which is optional for AES
    // and may be missing or wrong: state the length of the key the file was read with.
    if (m_protection.kind != Protection::Kind::AsOpened || statesItsKeyLength(*m_pdf)) return;
    const auto bits = static_cast<long long>(m_pdf->getEncryptionKey().size()) * 8;
    trailer.getKey("/Encrypt").replaceKey("/Length", QPDFObjectHandle::newInteger(bits));
}

PendingFile PdfDocument::writePending(const QString& path, QString& error) {
    SavedPdfExpectation expected;
    std::optional<LastRevision> base;
    try {
        finishResources();
        if (whyNotAppendable().isEmpty()) base = readLastRevision(*m_source);
        // Appending keeps signatures valid for their revision, but no certification permits a
        // stamp.
        const bool breaksSignatures =
            isCertified(*m_pdf) || (!base && hasSignedSignatureField(*m_pdf));
        if (breaksSignatures && !m_mayBreakSignatures) {
            error = QStringLiteral(
                "The document is signed; stamping it would invalidate its signature.");
            return {};
        }
        if (!base) readyForWriting();
        expected.pageCount = pageCount();
        if (m_protection.kind == Protection::Kind::AsOpened && m_wasEncrypted) {
            expected.password = m_openPassword;
            expected.encryptionKey = m_pdf->getEncryptionKey();
        } else if (m_protection.kind == Protection::Kind::New) {
            expected.password = passwordBytes(m_protection.userPassword,
                                              m_protection.encryption != Encryption::AesBits256);
        }
    } catch (const std::exception& e) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, qpdfReason(e));
        return {};
    }
    PendingFileOptions options;
    options.permissionsFrom = m_sourcePath;
    options.check = [&expected](const QString& written, QString& reason) {
        return checkSavedPdf(written, expected, reason);
    };
    if (base) return writeAppendedPending(path, *base, options, error);
    const Protection how = m_protection;
    const std::vector<std::string> versions = pdfVersionsNeeded(m_fonts);
    return writePdfPending(
        *m_pdf, path,
        [&how, &versions](QPDFWriter& writer) { configureWriter(writer, versions, how); }, error,
        options);
}

bool PdfDocument::save(const QString& path, QString& error) {
    PendingFile pending = writePending(path, error);
    return pending.isPending() && commitNow(pending, error);
}

bool PdfDocument::writeToMemory(QByteArray& data, QString& error) {
    try {
        finishResources();
        readyForWriting();
        QPDFWriter writer(*m_pdf);
        writer.setOutputMemory();
        configureWriter(writer, pdfVersionsNeeded(m_fonts), Protection{});
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        data = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          static_cast<qsizetype>(buffer->getSize()));
        return true;
    } catch (const std::exception& e) {
        error = QStringLiteral("Cannot write the document into memory: %1").arg(qpdfReason(e));
        return false;
    }
}

}  // namespace vellora
