/*
 * Searches a folder tree for PDF files whose names match a wildcard filter. run checks the chosen
 * folder, resets the per-search state and starts searchFolder, which recurses depth first, listing
 * each folder's matching files in name order before its subfolders. Folders are keyed by canonical
 * path in m_visited, so a loop of links is followed once. A stop request sets m_stopped, which
 * every recursion level checks so that it unwinds at once.
 */
#include "documents/pdf_folder_search.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "documents/backup_file_name.h"

namespace vellora {

namespace {

const QLatin1String kPdfExtension(".pdf");

bool stopRequested(const std::atomic<bool>* stop) {
    // A relaxed load suffices: the flag carries no other data, only a request to stop.
    return stop && stop->load(std::memory_order_relaxed);
}

// Name order that is stable whatever the letter case: case-blind first, exact as a tie-break.
bool nameBefore(const QString& a, const QString& b) {
    const int blind = a.compare(b, Qt::CaseInsensitive);
    // 'a.pdf' and 'A.pdf' compare equal case-blind, so the case-sensitive compare decides and puts
    // 'A.pdf' first, whatever order the folder listed them in.
    return blind != 0 ? blind < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

QStringList sortedEntries(const QDir& dir, QDir::Filters filters) {
    QStringList names =
        dir.entryList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end(), nameBefore);
    return names;
}

// Classic backtracking matcher: remembers the last "*" and retries from one character further.
bool matchFrom(const QString& name, const QString& pattern) {
    // starP is the pattern index of the last '*' seen (-1 for none), and starN is the name index
    // where that star's match currently ends.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') ||
                                          name[n].toCaseFolded() == pattern[p].toCaseFolded())) {
            ++n;
            ++p;
        } else if (starP >= 0) {
            // On a mismatch after a star, the star swallows one more name character and the
            // pattern after it is retried: 'a*c' against 'abbc' fails on the first 'b', then grows
            // the star until 'c' lines up.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    // Once the name is used up, only trailing stars may be left of the pattern.
    return p == pattern.size();
}

}  // namespace

QString completePdfFilter(const QString& filter) {
    if (filter.isEmpty()) return QStringLiteral("*") + kPdfExtension;
    const qsizetype dot = filter.lastIndexOf(QLatin1Char('.'));
    // Compares the text from the last dot on, so 'a.b.pdf' stays and 'x.pdfa' becomes
    // 'x.pdfa.pdf'.
    if (dot < 0 || QStringView(filter).mid(dot).compare(kPdfExtension, Qt::CaseInsensitive) != 0) {
        return filter + kPdfExtension;
    }
    return filter;
}

bool matchesWildcard(const QString& name, const QString& pattern) {
    // A pattern names files of the searched folder only; it can never reach another folder.
    if (pattern.contains(QLatin1Char('/'))) return false;
    return matchFrom(name, pattern);
}

PdfFolderSearch::PdfFolderSearch(QString folder, QString filter, bool includeSubfolders)
    : m_folder(std::move(folder)),
      m_filter(completePdfFilter(filter)),
      m_includeSubfolders(includeSubfolders) {}

QStringList PdfFolderSearch::run(const std::atomic<bool>* stop) {
    m_stopped = false;
    m_error.clear();
    m_visited.clear();
    QStringList found;
    const QFileInfo root(m_folder);
    if (!root.isDir()) {
        m_error = root.exists() ? QStringLiteral("Not a folder: %1").arg(m_folder)
                                : QStringLiteral("Folder not found: %1").arg(m_folder);
        return found;
    }
    // A folder must be readable to list its entries and executable to reach them.
    if (!root.isReadable() || !root.isExecutable()) {
        m_error = QStringLiteral("Cannot read the folder %1").arg(m_folder);
        return found;
    }
    searchFolder(root.absoluteFilePath(), found, stop);
    return found;
}

void PdfFolderSearch::searchFolder(const QString& folder, QStringList& found,
                                   const std::atomic<bool>* stop) {
    if (stopRequested(stop)) {
        m_stopped = true;
        return;
    }
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An empty canonical path means the folder cannot be resolved, for example because it
    // vanished, and it is skipped.
    if (canonical.isEmpty() || m_visited.contains(canonical)) return;
    m_visited.insert(canonical);

    if (onProgress) onProgress(folder);
    const QDir dir(folder);
    for (const QString& name : sortedEntries(dir, QDir::Files)) {
        if (!matchesWildcard(name, m_filter)) continue;
        if (!includeBackups && isBackupBesideName(name)) continue;
        if (stopRequested(stop)) {
            m_stopped = true;
            return;
        }
        const QString path = dir.filePath(name);
        found.append(path);
        if (onProgress) onProgress(path);
        if (onFile) onFile(path);
    }
    if (!m_includeSubfolders) return;
    for (const QString& name : sortedEntries(dir, QDir::Dirs)) {
        searchFolder(dir.filePath(name), found, stop);
        // A stop deeper down returns at once through every level instead of listing the remaining
        // subfolders.
        if (m_stopped) return;
    }
}

}  // namespace vellora
