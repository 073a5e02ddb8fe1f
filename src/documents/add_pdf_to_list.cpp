/*
 * Builds document records from files on disk. unreadPdfRecord fills name, path and size only.
 * AddPdfToList first rejects non-PDF drops and duplicates, then analyses the file with the empty
 * password for its page count, lock state and signature before appending.
 */
#include "documents/add_pdf_to_list.h"

#include <QDir>
#include <QFileInfo>

#include "documents/document_cell_texts.h"
#include "pdflib/file_analysis.h"

namespace vellora {

std::optional<CPDFDocmentsData> unreadPdfRecord(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    CPDFDocmentsData record;
    record.FileName = info.fileName();
    record.FilePath = QDir::cleanPath(info.absoluteFilePath());
    record.FileSize = static_cast<quint64>(info.size());
    // 1 marks the record usable without a password; AddPdfToList sets 0 when a password is needed.
    record.FileIsLock = 1;
    record.FilePageCount = -1;
    return record;
}

bool AddPdfToList(CPDFDocmentsList& documents, const QString& path, bool fromDrop) {
    // The extension is checked only for drops; paths from a search or dialog pass through.
    if (fromDrop && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return false;
    std::optional<CPDFDocmentsData> record = unreadPdfRecord(path);
    // Checked before the analysis: a duplicate is dropped anyway, so it need not be opened.
    if (!record || findDocument(documents, record->FileName, record->FilePath) >= 0) return false;

    const PdfFileAnalysis analysis = analysePdfFile(record->FilePath, QString());
    if (analysis.error == PdfError::PasswordNeeded) {
        record->FilePassword = kLockedPasswordMarker;
        record->FileIsLock = 0;
        record->FilePageCount = -1;
    } else {
        // A failed analysis still lists the file, with 0 pages.
        record->FilePageCount = analysis.error == PdfError::None ? analysis.pageCount : 0;
    }
    if (analysis.isSigned) record->FileNote = kSignedDocumentNote;
    documents.append(*record);
    return true;
}

}  // namespace vellora
