#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace vellora::test {

// A job as the scheduler keeps it, read back through IPP.
struct CupsTestJob {
    int id = 0;
    QString name;                      // job-name, the title the client gave
    QString printer;                   // queue name
    int copies = 1;                    // copies (1 when the client did not ask for more)
    QString pageRanges;                // page-ranges as "2-3,5-5"; empty when the job has none
    QString documentFormat;            // document-format of the job, e.g. "application/pdf"
    QString multipleDocumentHandling;  // collated or uncollated copies; empty when not given
    int state = 0;                     // job-state (3 pending ... 9 completed)
};

// A private CUPS scheduler for one test: its own configuration and spool in a temporary folder,
// reachable only through a local socket there. While it lives, this process's CUPS client talks
// to it (CUPS_SERVER for every thread, cupsSetServer for the constructing one), so code under test
// prints to it without knowing. Jobs are kept with their documents after printing.
//
//   CupsTestScheduler cups;
//   ASSERT_TRUE(cups.isRunning()) << cups.errorText().toStdString();
//   ASSERT_TRUE(cups.addRawQueue("office"));
//   ... print to "office" ...
//   ASSERT_TRUE(cups.waitForJobs(1));
//   CupsTestJob job = cups.jobs().first();  job.name, job.copies ...
//   QString pdf = cups.spooledDocument(job.id);  // the bytes the printer received
class CupsTestScheduler {
  public:
    CupsTestScheduler();
    ~CupsTestScheduler();
    CupsTestScheduler(const CupsTestScheduler&) = delete;
    CupsTestScheduler& operator=(const CupsTestScheduler&) = delete;

    bool isRunning() const;
    // Why starting or the last command failed, with the end of the scheduler's log.
    QString errorText() const { return m_error; }
    QString socketPath() const;

    // Adds an enabled raw queue that accepts any document and throws the output away (the
    // spooled document stays readable). Makes it the default destination when asked.
    bool addRawQueue(const QString& name, bool makeDefault = false);
    // Stops a queue from accepting jobs, so that printing to it fails.
    bool rejectJobs(const QString& name);

    // Every job the scheduler has seen, finished ones included, by id.
    QList<CupsTestJob> jobs() const;
    // Waits until there are at least `count` jobs and none is pending or printing any more.
    bool waitForJobs(int count, int timeoutMs = 20000) const;
    // Path of a job's spooled document (documents numbered from 1); empty when there is none.
    QString spooledDocument(int jobId, int document = 1) const;

    QString logTail(int lines = 30) const;

  private:
    bool start();
    bool runAdminTool(const QString& program, const QStringList& arguments);
    void stop();

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QByteArray m_previousServer;
    bool m_hadServer = false;
    QString m_error;
};

}  // namespace vellora::test
