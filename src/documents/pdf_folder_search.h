#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace vellora {

// Completes a filter as typed so that it names PDF files: empty text gives "*.pdf", text whose
// part from the last dot on is not ".pdf" (any letter case) gets ".pdf" appended. So "report"
// gives "report.pdf", "*.txt" gives "*.txt.pdf" and "*.PDF" stays.
QString completePdfFilter(const QString& filter);

// Whether a file name matches a wildcard pattern: "*" stands for any run of characters, "?" for
// exactly one; letters match without regard to case.
bool matchesWildcard(const QString& name, const QString& pattern);

// Finds the files of a folder whose names match a filter (completed as above), optionally in
// its subfolders too: depth first, each folder's own files before its subfolders, files and
// subfolders in name order, so that the same tree always gives the same list. Only regular files
// are found; a folder reached twice through links is searched once. The backups earlier runs
// left beside their sources are not found unless includeBackups is set.
class PdfFolderSearch {
  public:
    PdfFolderSearch(QString folder, QString filter, bool includeSubfolders);

    bool includeBackups = false;

    // Called with each folder as its search starts and with each file found, in order.
    std::function<void(const QString& path)> onProgress;
    // Called with each file found, in order, before the search goes on.
    std::function<void(const QString& path)> onFile;

    // Searches and returns the files found. `stop`, when given, is checked between files and
    // between folders; a stopped search returns what it found until then.
    QStringList run(const std::atomic<bool>* stop = nullptr);

    bool wasStopped() const { return m_stopped; }
    // Why the chosen folder could not be searched; empty when it could.
    QString errorText() const { return m_error; }

  private:
    void searchFolder(const QString& folder, QStringList& found, const std::atomic<bool>* stop);

    QString m_folder;
    QString m_filter;
    bool m_includeSubfolders;
    bool m_stopped = false;
    QString m_error;
    QSet<QString> m_visited;
};

}  // namespace vellora
