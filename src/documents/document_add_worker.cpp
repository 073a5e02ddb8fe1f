#include "documents/document_add_worker.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <thread>
#include <vector>

#include "documents/add_pdf_to_list.h"
#include "documents/pdf_folder_search.h"

namespace vellora {

DocumentAddWorker::DocumentAddWorker(DocumentAddRequest request, const CPDFDocmentsList& present,
                                     QObject* parent)
    : QThread(parent), m_request(std::move(request)) {
    m_present.reserve(present.size());
    for (const CPDFDocmentsData& d : present) m_present.insert(documentKey(d));
}

void DocumentAddWorker::run() {
    // Finding the files is quick; opening each is the work, shared by the cores below.
    QList<Candidate> candidates;
    for (const QString& path : m_request.paths) {
        if (stopRequested()) return;
        if (!QFileInfo(path).isDir()) {
            candidates.append({path, m_request.fromDrop, false, std::nullopt});
            continue;
        }
        PdfFolderSearch search(path, m_request.filter, m_request.includeSubfolders);
        // Folders as their search starts; files are reported as they are read, below.
        search.onProgress = [this](const QString& p) {
            if (QFileInfo(p).isDir()) emit progress(p);
        };
        // Found files match the PDF filter already: they enter as from the file dialog.
        search.onFile = [&candidates](const QString& p) {
            candidates.append({p, false, false, std::nullopt});
        };
        search.run(&m_stop);
    }
    analyse(candidates);
    // In the order found, up to the first file a stop left unread.
    for (const Candidate& candidate : candidates) {
        if (!candidate.read) break;
        if (!candidate.record) continue;
        const QString key = documentKey(*candidate.record);
        if (m_present.contains(key)) continue;
        m_present.insert(key);
        m_found.append(*candidate.record);
    }
}

void DocumentAddWorker::analyse(QList<Candidate>& candidates) {
    // The threads share the items, never the list: no detaching while they work.
    Candidate* const items = candidates.data();
    const qsizetype count = candidates.size();
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < count && !stopRequested(); i = next++) {
            Candidate& candidate = items[i];
            emit progress(candidate.path);
            candidate.record = readFile(candidate.path, candidate.fromDrop);
            candidate.read = true;
        }
    };
    const int helpers = std::clamp(QThread::idealThreadCount(), 1, 4) - 1;
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int i = 0; i < helpers && count > 1; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
}

std::optional<CPDFDocmentsData> DocumentAddWorker::readFile(const QString& path,
                                                            bool fromDrop) const {
    // A scratch list of one: the duplicate check runs against the set, which stays fast for
    // searches of many thousands of files.
    CPDFDocmentsList scratch;
    const QFileInfo info(path);
    if (m_present.contains(documentKey(info.fileName(), QDir::cleanPath(info.absoluteFilePath()))))
        return std::nullopt;
    if (!AddPdfToList(scratch, path, fromDrop)) return std::nullopt;
    return scratch.constFirst();
}

}  // namespace vellora
