/*
 * Keeps page 1 of documents as serialized one-page documents in a list ordered by last use. An
 * entry is reloaded from memory while the file's modification time and size are unchanged;
 * otherwise the file is read again. Entries are evicted from the back once they pass the byte
 * limit.
 */
#include "preview/first_page_cache.h"

#include <QFileInfo>

#include "pdflib/pdf_library.h"

namespace vellora {

FirstPageCache::FirstPageCache(qint64 byteLimit) : m_byteLimit(byteLimit) {}

bool FirstPageCache::load(PdfLibrary& library, const QString& path, const QString& password,
                          int& pageCount) {
    const QFileInfo file(path);
    const QDateTime modified = file.lastModified();
    const qint64 fileSize = file.size();
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        // An entry matches on path and password together, so the same file with another password
        // has an entry of its own.
        if (it->path != path || it->password != password) continue;
        if (it->modified == modified && it->fileSize == fileSize &&
            library.LoadFromMemory(it->data) == 1) {
            pageCount = it->pageCount;
            m_pages.splice(m_pages.begin(), m_pages, it);
            return true;
        }
        // A stale entry, or one that fails to load from memory, is dropped and the file read
        // again; at most one entry matches, hence the break.
        m_bytes -= it->data.size();
        m_pages.erase(it);
        break;
    }

    library.SetAdvancePassword(password);
    if (library.LoadPageFromFile(path, 1) != 1) return false;
    pageCount = library.SourcePageCount();
    const QByteArray data = library.SaveToMemory();
    // An empty save is not cached but the loaded page is still shown.
    if (data.isEmpty()) return true;  // shown this once, read again next time
    m_pages.push_front(Page{path, password, modified, fileSize, data, pageCount});
    m_bytes += data.size();
    // The size check keeps the newest entry even when it alone passes the limit, e.g. a 100 MB
    // page under a 64 MB limit.
    while (m_bytes > m_byteLimit && m_pages.size() > 1) {
        m_bytes -= m_pages.back().data.size();
        m_pages.pop_back();
    }
    return true;
}

void FirstPageCache::clear() {
    m_pages.clear();
    m_bytes = 0;
}

}  // namespace vellora
