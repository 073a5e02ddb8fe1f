/*
 * Runs a private single-node Slurm cluster with munge authentication from a temporary folder, so
 * tests can submit real batch jobs. start writes a munge key and starts munged. It then writes a
 * slurm.conf that points every path into the folder, starts slurmctld and slurmd, and polls sinfo
 * until the node is idle. Every client call finds that file through the SLURM_CONF variable set by
 * clientEnvironment. m_started ties start to stop, which the destructor also runs: stop cancels
 * jobs, kills processes working inside the folder, and ends the daemons through their pid files.
 * Each failure leaves a message with log tails in m_error.
 */
#include "support/slurm_test_cluster.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <set>

namespace vellora::test {

namespace {

// Ports of their own, away from those of a Slurm the machine may run.
constexpr int kControllerPort = 16817;
constexpr int kNodePort = 16818;

// PATH is searched first, then /usr/sbin and /sbin, for daemons installed there but not on PATH.
QString daemonPath(const QString& name) {
    const QString inPath = QStandardPaths::findExecutable(name);
    return inPath.isEmpty() ? QStandardPaths::findExecutable(
                                  name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                            : inPath;
}

// The zeroed buffer and size - 1 keep the name terminated even when it is cut short. The domain is
// dropped: "node1.lab" gives "node1".
QString shortHostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QString::fromLocal8Bit(name).section(QLatin1Char('.'), 0, 0);
}

// Falls back to "root" when the effective user has no passwd entry.
QString userName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root");
}

// Succeeds only if every byte is written and the permissions are set.
bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           file.setPermissions(permissions);
}

// The process named in a pid file, when it is still that program: a number that was given to
// another process since is never touched.
pid_t livePid(const QString& pidFile, const QString& program) {
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    // A missing, empty or non-numeric pid file gives 0, meaning no live process.
    const pid_t pid = file.readAll().trimmed().toInt();
    if (pid <= 0) return 0;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return 0;
    const QByteArray name = comm.readAll().trimmed();
    // The kernel keeps at most 15 characters in comm, so the stored name is compared as a prefix
    // of the program name.
    return program.startsWith(QString::fromLatin1(name)) ? pid : 0;
}

// A process that has ended, or only waits to be reaped, is gone.
bool isGone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // The command name in stat is in parentheses and may itself contain ')', so the state letter
    // is read two bytes after the last ')'. A missing stat file means the process is gone.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// Polls every 50 ms and returns false once timeoutMs has passed with the process still there.
bool waitUntilGone(pid_t pid, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!isGone(pid)) {
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(50);
    }
    return true;
}

QString tail(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    // Only the last 1500 bytes are kept. A log that does not exist adds nothing.
    return QStringLiteral("--- %1:\n%2\n").arg(path, QString::fromLocal8Bit(all.right(1500)));
}

}  // namespace

SlurmTestCluster::SlurmTestCluster() = default;

// Runs stop so a test that returns early still leaves no daemons or job processes behind.
SlurmTestCluster::~SlurmTestCluster() {
    stop();
}

// Daemons are also looked for in the sbin folders, while the four client programs must be on PATH.
bool SlurmTestCluster::installed() {
    for (const char* daemon : {"munged", "slurmctld", "slurmd"}) {
        if (daemonPath(QString::fromLatin1(daemon)).isEmpty()) return false;
    }
    for (const char* client : {"sbatch", "squeue", "sinfo", "scancel"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(client)).isEmpty()) return false;
    }
    return true;
}

// Only SLURM_CONF is added; every variable already in base is kept.
QProcessEnvironment SlurmTestCluster::clientEnvironment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("SLURM_CONF"), m_dir.filePath(QStringLiteral("slurm.conf")));
    return base;
}

// Standard output and standard error both go to log/<program>.start, so a daemon that fails before
// its own log exists still leaves a trace for logTails.
bool SlurmTestCluster::startDaemon(const QString& program, const QStringList& args,
                                   const QString& pidFile) {
    QProcess process;
    process.setProcessEnvironment(clientEnvironment());
    process.setStandardOutputFile(m_dir.filePath(QStringLiteral("log/%1.start").arg(program)));
    process.setStandardErrorFile(m_dir.filePath(QStringLiteral("log/%1.start").arg(program)),
                                 QIODevice::Append);
    process.start(daemonPath(program), args);
    // The daemon forks itself away; what was started ends at once.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 did not start\n%2").arg(program, logTails());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Exiting with 0 is not enough: start waits up to 15 s for the pid file to name a live process
    // with this program's name.
    while (livePid(pidFile, program) == 0) {
        if (clock.elapsed() > 15000) {
            m_error = QStringLiteral("%1 wrote no pid file\n%2").arg(program, logTails());
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool SlurmTestCluster::start() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_dir.path());
    for (const char* sub : {"state", "spool", "log", "munge"})
        root.mkpath(QString::fromLatin1(sub));
    // The munge folder is made readable and writable by its owner only, like the 1024-byte random
    // key written into it.
    QFile::setPermissions(root.filePath(QStringLiteral("munge")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile random(QStringLiteral("/dev/urandom"));
    const QString key = root.filePath(QStringLiteral("munge/munge.key"));
    if (!random.open(QIODevice::ReadOnly) ||
        !writeFile(key, random.read(1024), QFile::ReadOwner | QFile::WriteOwner)) {
        m_error = QStringLiteral("cannot write the munge key");
        return false;
    }
    // Set before any daemon starts, so a failure midway still lets stop clean up whatever did
    // start.
    m_started = true;  // from here on, stop() has something to do
    const QString munge = root.filePath(QStringLiteral("munge/"));
    if (!startDaemon(QStringLiteral("munged"),
                     {QStringLiteral("--force"), QStringLiteral("--key-file=") + key,
                      QStringLiteral("--socket=") + munge + QStringLiteral("munge.socket"),
                      QStringLiteral("--pid-file=") + munge + QStringLiteral("munged.pid"),
                      QStringLiteral("--log-file=") + munge + QStringLiteral("munged.log"),
                      QStringLiteral("--seed-file=") + munge + QStringLiteral("munged.seed")},
                     munge + QStringLiteral("munged.pid"))) {
        return false;
    }

    const QString host = shortHostName();
    const QString user = userName();
    const QString conf = root.filePath(QStringLiteral("slurm.conf"));
    // The chained arg calls fill %1 to %3 first, then munge, user and the folder fill %4, %5 and
    // %6, and the thread count fills %7. Because munge ends in "/", "%4munge.socket" becomes
    // ".../munge/munge.socket". The short host name is both the controller and the only node.
    const QString text =
        QStringLiteral(
            "ClusterName=velloratest\nSlurmctldHost=%1\nSlurmctldPort=%2\nSlurmdPort=%3\n"
            "AuthType=auth/munge\nAuthInfo=socket=%4munge.socket\nCredType=cred/munge\n"
            "SlurmUser=%5\nSlurmdUser=%5\nStateSaveLocation=%6/state\nSlurmdSpoolDir=%6/spool\n"
            "SlurmctldPidFile=%6/slurmctld.pid\nSlurmdPidFile=%6/slurmd.pid\n"
            "SlurmctldLogFile=%6/log/slurmctld.log\nSlurmdLogFile=%6/log/slurmd.log\n"
            "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
            "JobAcctGatherType=jobacct_gather/none\nAccountingStorageType=accounting_storage/none\n"
            "SchedulerType=sched/backfill\nSelectType=select/cons_tres\n"
            "SelectTypeParameters=CR_Core\nReturnToService=2\nMpiDefault=none\n"
            "SwitchType=switch/none\nNodeName=%1 CPUs=%7 State=UNKNOWN\n"
            "PartitionName=test Nodes=%1 Default=YES MaxTime=INFINITE State=UP\n")
            .arg(host)
            .arg(kControllerPort)
            .arg(kNodePort)
            .arg(munge, user, m_dir.path())
            .arg(QThread::idealThreadCount());
    // slurm.conf is readable by group and others.
    if (!writeFile(conf, text.toUtf8(),
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup)) {
        m_error = QStringLiteral("cannot write slurm.conf");
        return false;
    }
    // slurmctld is started before slurmd.
    if (!startDaemon(QStringLiteral("slurmctld"), {QStringLiteral("-f"), conf},
                     root.filePath(QStringLiteral("slurmctld.pid"))) ||
        !startDaemon(QStringLiteral("slurmd"), {QStringLiteral("-f"), conf},
                     root.filePath(QStringLiteral("slurmd.pid")))) {
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // "-o %T" prints the node's state. With one node, output of exactly "idle" means the cluster
    // can take jobs. sinfo is retried every 200 ms for up to 60 s.
    for (;;) {
        QProcess sinfo;
        sinfo.setProcessEnvironment(clientEnvironment());
        sinfo.start(QStringLiteral("sinfo"),
                    {QStringLiteral("-h"), QStringLiteral("-o"), QStringLiteral("%T")});
        sinfo.waitForFinished(10000);
        if (sinfo.readAllStandardOutput().trimmed() == "idle") return true;
        if (clock.elapsed() > 60000) {
            m_error = QStringLiteral("the node never became idle\n%1").arg(logTails());
            return false;
        }
        QThread::msleep(200);
    }
}

// --parsable prints "jobid" or "jobid;cluster", so the part before ';' is the job number. 0 means
// failure, with sbatch's errors in m_error. The caller's environment is passed with SLURM_CONF
// added.
int SlurmTestCluster::submit(const QStringList& args, const QProcessEnvironment& environment) {
    QProcess sbatch;
    sbatch.setProcessEnvironment(clientEnvironment(environment));
    sbatch.start(QStringLiteral("sbatch"), QStringList{QStringLiteral("--parsable")} + args);
    sbatch.waitForFinished(30000);
    const int job = sbatch.readAllStandardOutput().trimmed().split(';').value(0).toInt();
    if (sbatch.exitCode() != 0 || job <= 0) {
        m_error = QStringLiteral("sbatch failed: %1\n%2")
                      .arg(QString::fromLocal8Bit(sbatch.readAllStandardError()), logTails());
        return 0;
    }
    return job;
}

bool SlurmTestCluster::waitForJob(int job, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QProcess squeue;
        squeue.setProcessEnvironment(clientEnvironment());
        squeue.start(QStringLiteral("squeue"),
                     {QStringLiteral("-h"), QStringLiteral("-j"), QString::number(job),
                      QStringLiteral("-o"), QStringLiteral("%i")});
        squeue.waitForFinished(10000);
        // A job the controller forgot (an error) has ended as well.
        if (squeue.readAllStandardOutput().trimmed().isEmpty()) return true;
        QThread::msleep(500);
    }
    m_error = QStringLiteral("job %1 did not end in time\n%2").arg(job).arg(logTails());
    return false;
}

// Kills every process whose working directory lies inside the folder, except this process and the
// three daemons. The '/' appended to cwd makes the folder itself match while a sibling such as
// "/tmp/abc-2" does not. An unreadable cwd gives an empty target that never matches. Each process
// that was signalled is then waited for, up to 10 s.
void SlurmTestCluster::killJobProcesses() {
    const std::set<pid_t> daemons{
        livePid(m_dir.filePath(QStringLiteral("slurmctld.pid")), QStringLiteral("slurmctld")),
        livePid(m_dir.filePath(QStringLiteral("slurmd.pid")), QStringLiteral("slurmd")),
        livePid(m_dir.filePath(QStringLiteral("munge/munged.pid")), QStringLiteral("munged"))};
    const QString inside = m_dir.path() + QLatin1Char('/');
    std::set<pid_t> killed;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number || pid == ::getpid() || daemons.count(pid)) continue;
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if ((cwd + QLatin1Char('/')).startsWith(inside) && ::kill(pid, SIGKILL) == 0) {
            killed.insert(pid);
        }
    }
    for (const pid_t pid : killed) waitUntilGone(pid, 10000);
}

// The program name comes from the pid file's base name: "munge/munged.pid" gives "munged". SIGTERM
// comes first, then SIGKILL if the process is still there after 10 s.
void SlurmTestCluster::stopDaemon(const QString& pidFile) {
    const QString program = QFileInfo(pidFile).completeBaseName();
    const pid_t pid = livePid(pidFile, program);
    if (pid == 0) return;
    ::kill(pid, SIGTERM);
    if (!waitUntilGone(pid, 10000)) {
        ::kill(pid, SIGKILL);
        waitUntilGone(pid, 10000);
    }
}

void SlurmTestCluster::stop() {
    // m_started is cleared first, so a second call, such as the destructor's after an explicit
    // stop, does nothing.
    if (!m_started) return;
    m_started = false;
    // scancel runs only while the controller is alive to receive it.
    if (livePid(m_dir.filePath(QStringLiteral("slurmctld.pid")), QStringLiteral("slurmctld"))) {
        QProcess scancel;
        scancel.setProcessEnvironment(clientEnvironment());
        scancel.start(QStringLiteral("scancel"), {QStringLiteral("--user"), userName()});
        scancel.waitForFinished(10000);
    }
    killJobProcesses();
    // munged is stopped last, after the Slurm daemons that authenticate through its socket.
    for (const char* pidFile : {"slurmd.pid", "slurmctld.pid", "munge/munged.pid"}) {
        stopDaemon(m_dir.filePath(QString::fromLatin1(pidFile)));
    }
    killJobProcesses();  // whatever a daemon started while it went
}

// Collects up to 1500 bytes of each of the six logs, each under a "--- path:" line. Logs that do
// not exist are skipped.
QString SlurmTestCluster::logTails() const {
    QString text;
    for (const char* log : {"log/slurmctld.log", "log/slurmd.log", "munge/munged.log",
                            "log/munged.start", "log/slurmctld.start", "log/slurmd.start"}) {
        text += tail(m_dir.filePath(QString::fromLatin1(log)));
    }
    return text;
}

}  // namespace vellora::test
