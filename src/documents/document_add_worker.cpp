#include "documents/document_add_worker.h"

#include <QDir>
#include <QFileInfo>

#include "documents/add_pdf_to_list.h"
#include "documents/pdf_folder_search.h"

namespace vellora {

namespace {

QString documentKey(const QString& fileName, const QString& filePath) {
    return fileName + QChar(0) + filePath;
}

}  // namespace

DocumentAddWorker::DocumentAddWorker(DocumentAddRequest request, const CPDFDocmentsList& present,
                                     QObject* parent)
    : QThread(parent), request_(std::move(request)) {
    present_.reserve(present.size());
    for (const CPDFDocmentsData& d : present) present_.insert(documentKey(d.FileName, d.FilePath));
}

void DocumentAddWorker::run() {
    for (const QString& path : request_.paths) {
        if (stopRequested()) return;
        if (!QFileInfo(path).isDir()) {
            emit progress(path);
            addFile(path, request_.fromDrop);
            continue;
        }
        PdfFolderSearch search(path, request_.filter, request_.includeSubfolders);
        search.onProgress = [this](const QString& p) { emit progress(p); };
        // Found files match the PDF filter already: they enter as from the file dialog.
        search.onFile = [this](const QString& p) { addFile(p, false); };
        search.run(&stop_);
    }
}

void DocumentAddWorker::addFile(const QString& path, bool fromDrop) {
    // A scratch list of one: the duplicate check runs against the set, which stays fast for
    // searches of many thousands of files.
    CPDFDocmentsList scratch;
    const QFileInfo info(path);
    if (present_.contains(documentKey(info.fileName(), QDir::cleanPath(info.absoluteFilePath()))))
        return;
    if (!AddPdfToList(scratch, path, fromDrop)) return;
    const CPDFDocmentsData& record = scratch.constFirst();
    const QString key = documentKey(record.FileName, record.FilePath);
    if (present_.contains(key)) return;
    present_.insert(key);
    found_.append(record);
}

}  // namespace vellora
