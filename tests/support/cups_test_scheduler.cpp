/*
 * Runs a private cupsd for a test and lets the test drive and inspect it. The constructor
 * remembers CUPS_SERVER and calls start, which writes cupsd.conf and cups-files.conf into a
 * temporary folder, launches cupsd in the foreground and waits until its socket answers, then
 * points this process's CUPS client at it; the destructor stops it and restores the client's
 * server. Queues are set up by running lpadmin or cupsreject against the socket, jobs are read
 * back with an IPP Get-Jobs request, and spooled documents are found by their file names. Failures
 * leave their reason in m_error.
 */
#include "support/cups_test_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>

namespace vellora::test {

namespace {

// Anyone may do anything: the socket lives in a private folder, and tests read every job's
// attributes, the job name included.
const char kCupsdConf[] = R"(LogLevel info
MaxLogSize 0
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
)";

// True only when the whole text was written; an existing file is truncated first.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// cupsd refuses to run its helpers as root; as root it uses lp, else the current user.
QByteArray runAsUser() {
    // Root gets fixed lp user and group lines; otherwise the effective user and group names are
    // used, and a line is left out when its name cannot be looked up.
    if (geteuid() == 0) return "User lp\nGroup lp\nSystemGroup root\n";
    QByteArray text;
    if (const passwd* user = getpwuid(geteuid()))
        text += "User " + QByteArray(user->pw_name) + '\n';
    if (const group* grp = getgrgid(getegid())) text += "Group " + QByteArray(grp->gr_name) + '\n';
    return text;
}

QString attributeText(ipp_attribute_t* attribute) {
    // Only the first value of the attribute is read.
    return QString::fromUtf8(ippGetString(attribute, 0, nullptr));
}

}  // namespace

CupsTestScheduler::CupsTestScheduler() {
    // Read before start, which overwrites CUPS_SERVER; the destructor puts it back or removes it.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    // A failed start can leave a cupsd running, so stop ends it; isRunning then reports false and
    // m_error keeps the reason.
    if (!start()) stop();
}

CupsTestScheduler::~CupsTestScheduler() {
    stop();
    if (m_hadServer) {
        qputenv("CUPS_SERVER", m_previousServer);
    } else {
        qunsetenv("CUPS_SERVER");
    }
    cupsSetServer(nullptr);  // the next CUPS call reads the environment again
}

QString CupsTestScheduler::socketPath() const {
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

bool CupsTestScheduler::isRunning() const {
    // False before start, after stop and once cupsd has exited on its own.
    return m_cupsd && m_cupsd->state() == QProcess::Running;
}

bool CupsTestScheduler::start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("No temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    // The scheduler's helpers run as another user when we are root; they must reach the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    const QDir root(m_dir.path());
    // The folders named by cups-files.conf below must exist before cupsd starts.
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log"}) {
        root.mkpath(QLatin1String(sub));
    }
    const QByteArray base = QFile::encodeName(m_dir.path());
    // All writable paths lie in the temporary folder; ServerBin and DataDir point at the system's
    // installed CUPS programs and data.
    const QByteArray files = runAsUser() + "FileDevice Yes\nServerRoot " + base + "\nRequestRoot " +
                             base + "/spool\nTempDir " + base + "/spool/tmp\nCacheDir " + base +
                             "/cache\nStateDir " + base +
                             "/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "AccessLog " +
                             base + "/log/access_log\nErrorLog " + base +
                             "/log/error_log\nPageLog " + base + "/log/page_log\n";
    const QByteArray conf =
        "Listen " + QFile::encodeName(socketPath()) + '\n' + QByteArray(kCupsdConf);
    const QString confPath = root.filePath(QStringLiteral("cupsd.conf"));
    const QString filesPath = root.filePath(QStringLiteral("cups-files.conf"));
    if (!writeFile(confPath, conf) || !writeFile(filesPath, files)) {
        m_error = QStringLiteral("Cannot write the scheduler's configuration");
        return false;
    }

    m_cupsd = std::make_unique<QProcess>();
    // A test that crashes must not leave its scheduler running.
    m_cupsd->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_cupsd->setStandardOutputFile(root.filePath(QStringLiteral("log/cupsd.out")));
    m_cupsd->setStandardErrorFile(root.filePath(QStringLiteral("log/cupsd.out")));
    // -f keeps cupsd in the foreground, so the QProcess is the scheduler itself and terminate
    // reaches it; -c and -s name the two files written above.
    m_cupsd->start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), confPath,
                                             QStringLiteral("-s"), filesPath});
    if (!m_cupsd->waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: %1").arg(m_cupsd->errorString());
        return false;
    }

    const QByteArray socket = QFile::encodeName(socketPath());
    // Polls every 50 ms for up to 20 s until the socket file exists and accepts a connection; the
    // loop ends early if cupsd exits.
    QDeadlineTimer deadline(20000);
    while (isRunning() && !deadline.hasExpired()) {
        if (QFileInfo::exists(socketPath())) {
            if (http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC,
                                            HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
                httpClose(http);
                // Set only once a connection succeeded, so a failed start leaves the client's
                // server unchanged.
                qputenv("CUPS_SERVER", socket);
                cupsSetServer(socket.constData());
                return true;
            }
        }
        QThread::msleep(50);
    }
    m_error = QStringLiteral("cupsd did not come up:\n%1").arg(logTail());
    return false;
}

void CupsTestScheduler::stop() {
    if (!m_cupsd) return;
    // Asks cupsd to end first and kills it only if it is still running after 10 s.
    if (m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(5000);
        }
    }
    m_cupsd.reset();
}

bool CupsTestScheduler::runAdminTool(const QString& program, const QStringList& arguments) {
    if (!isRunning()) {
        m_error = QStringLiteral("The scheduler is not running");
        return false;
    }
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // -h with the socket path sends the tool's command to this scheduler rather than the system's;
    // both output streams go to one channel so that all of it lands in m_error on failure.
    tool.start(program, QStringList{QStringLiteral("-h"), socketPath()} + arguments);
    // A timeout, crash or non-zero exit all count as failure.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2\n%3")
                      .arg(program, QString::fromLocal8Bit(tool.readAll()), logTail());
        return false;
    }
    return true;
}

bool CupsTestScheduler::addRawQueue(const QString& name, bool makeDefault) {
    if (!runAdminTool(
            QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")})) {
        return false;
    }
    return !makeDefault || runAdminTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

bool CupsTestScheduler::rejectJobs(const QString& name) {
    return runAdminTool(QStringLiteral("cupsreject"), {name});
}

QList<CupsTestJob> CupsTestScheduler::jobs() const {
    QList<CupsTestJob> result;
    // No scheduler or no connection gives an empty list rather than an error.
    if (!isRunning()) return result;
    const QByteArray socket = QFile::encodeName(socketPath());
    http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) return result;

    static const char* const kAttributes[] = {
        "job-id",      "job-name",        "job-printer-uri", "copies",
        "page-ranges", "document-format", "job-state",       "multiple-document-handling"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    // Asking the server's root URI with which-jobs all returns jobs of every queue, finished ones
    // included, limited to the listed attributes.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kAttributes)), nullptr, kAttributes);
    ipp_t* response = cupsDoRequest(http, request, "/");  // frees the request

    CupsTestJob job;
    // Attributes come grouped per job; any attribute outside the job group or without a name marks
    // a boundary, which appends the job gathered so far if it got an id and starts a fresh one.
    auto finishJob = [&] {
        if (job.id > 0) result.append(job);
        job = CupsTestJob();
    };
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;
         a = ippNextAttribute(response)) {
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) {
            finishJob();
            continue;
        }
        const QByteArray name = ippGetName(a);
        if (name == "job-id") {
            job.id = ippGetInteger(a, 0);
        } else if (name == "job-name") {
            job.name = attributeText(a);
        } else if (name == "job-printer-uri") {
            job.printer = attributeText(a).section(QLatin1Char('/'), -1);
        } else if (name == "copies") {
            job.copies = ippGetInteger(a, 0);
        } else if (name == "page-ranges") {
            QStringList ranges;
            for (int i = 0; i < ippGetCount(a); ++i) {
                int upper = 0;
                const int lower = ippGetRange(a, i, &upper);
                // Each range becomes lower-upper, so a job for pages 2 to 3 and 5 reads "2-3,5-5".
                ranges << QStringLiteral("%1-%2").arg(lower).arg(upper);
            }
            job.pageRanges = ranges.join(QLatin1Char(','));
        } else if (name == "document-format") {
            job.documentFormat = attributeText(a);
        } else if (name == "multiple-document-handling") {
            job.multipleDocumentHandling = attributeText(a);
        } else if (name == "job-state") {
            job.state = ippGetInteger(a, 0);
        }
    }
    // Closes the last job, which no boundary follows.
    finishJob();
    ippDelete(response);
    httpClose(http);
    // Sorted by id, so jobs() lists them in the order the scheduler numbered them.
    std::sort(result.begin(), result.end(),
              [](const CupsTestJob& a, const CupsTestJob& b) { return a.id < b.id; });
    return result;
}

bool CupsTestScheduler::waitForJobs(int count, int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    // The do-while polls at least once, even with a zero timeout.
    do {
        const QList<CupsTestJob> all = jobs();
        const bool settled = std::all_of(all.begin(), all.end(), [](const CupsTestJob& job) {
            // Stopped, canceled, aborted and completed count as settled; pending, held and
            // processing do not. An empty list is settled, so a count of 0 returns true at once.
            return job.state >= IPP_JSTATE_STOPPED;
        });
        if (all.size() >= count && settled) return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

QString CupsTestScheduler::spooledDocument(int jobId, int document) const {
    // Zero-padded to five and three digits: job 7, document 1 gives spool/d00007-001.
    const QString path = m_dir.filePath(QStringLiteral("spool/d%1-%2")
                                            .arg(jobId, 5, 10, QLatin1Char('0'))
                                            .arg(document, 3, 10, QLatin1Char('0')));
    return QFileInfo::exists(path) ? path : QString();
}

QString CupsTestScheduler::logTail(int lines) const {
    QString text;
    // cupsd's own output comes before its error log; a file that cannot be opened is skipped.
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
        QFile file(m_dir.filePath(QLatin1String(name)));
        if (file.open(QIODevice::ReadOnly)) text += QString::fromLocal8Bit(file.readAll());
    }
    QStringList all = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QLatin1Char('\n'));
}

}  // namespace vellora::test
