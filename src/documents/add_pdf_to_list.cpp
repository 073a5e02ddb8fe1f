#include "documents/add_pdf_to_list.h"

#include <QDir>
#include <QFileInfo>

#include "documents/document_cell_texts.h"
#include "pdflib/file_analysis.h"

namespace vellora {

bool AddPdfToList(CPDFDocmentsList& documents, const QString& path, bool fromDrop) {
    if (fromDrop && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return false;
    const QFileInfo info(path);
    if (!info.isFile()) return false;

    CPDFDocmentsData record;
    record.FileName = info.fileName();
    record.FilePath = QDir::cleanPath(info.absoluteFilePath());
    // Checked before the analysis: a duplicate is dropped anyway, so it need not be opened.
    if (findDocument(documents, record.FileName, record.FilePath) >= 0) return false;
    record.FileSize = static_cast<quint64>(info.size());

    const PdfFileAnalysis analysis = analysePdfFile(record.FilePath, QString());
    if (analysis.error == PdfError::PasswordNeeded) {
        record.FilePassword = kLockedPasswordMarker;
        record.FileIsLock = 0;
        record.FilePageCount = -1;
    } else {
        record.FilePassword.clear();
        record.FileIsLock = 1;
        record.FilePageCount = analysis.error == PdfError::None ? analysis.pageCount : 0;
    }
    if (analysis.isSigned) record.FileNote = kSignedDocumentNote;
    documents.append(record);
    return true;
}

}  // namespace vellora
