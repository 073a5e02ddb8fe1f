#pragma once

#include <QElapsedTimer>
#include <QString>

namespace vellora::cli {

// A run's progress on a terminal: one line on standard error, redrawn in place, with the
// documents done, the pages stamped, the rate and the time left. Draws nothing when standard
// error is not a terminal (a script, a log file, a cluster job).
class ProgressBar {
  public:
    explicit ProgressBar(int documents);
    // A document is being worked on.
    void started(const QString& name);
    // A document has ended, having `pages` pages (0 or less: not known).
    void finished(int pages);
    // Takes the line away, so that other output starts at the beginning of a line.
    void clear();

  private:
    void draw();

    int m_documents;
    bool m_shown;
    int m_done = 0;
    long long m_pages = 0;
    QString m_name;
    QElapsedTimer m_clock;
};

}  // namespace vellora::cli
