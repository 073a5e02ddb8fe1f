#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vellora::test {

// A private one-node Slurm cluster for one test: munged, slurmctld and slurmd started from a
// configuration of its own in a temporary folder (its own munge key and socket, its own ports),
// the node being this machine with all its cores. Jobs submitted through it run on this machine.
// Everything it started is stopped when it goes, also when the test failed half-way: its jobs,
// the processes they left, and the daemons.
//
//   SlurmTestCluster slurm;
//   ASSERT_TRUE(slurm.start()) << slurm.errorText().toStdString();
//   const int job = slurm.submit({"--array=0-3", "job.sh"}, environment);
//   ASSERT_TRUE(slurm.waitForJob(job));
class SlurmTestCluster {
  public:
    SlurmTestCluster();
    ~SlurmTestCluster();
    SlurmTestCluster(const SlurmTestCluster&) = delete;
    SlurmTestCluster& operator=(const SlurmTestCluster&) = delete;

    // Whether munged, slurmctld, slurmd and the client commands are installed.
    static bool installed();

    // Starts the daemons and waits until the node takes jobs.
    bool start();
    // Why starting or the last command failed, with the end of the daemons' logs.
    QString errorText() const { return m_error; }
    // A folder of the cluster's own for the test's files; removed with the cluster.
    QString folder() const { return m_dir.path(); }

    // The environment the client commands need (SLURM_CONF) over `base`.
    QProcessEnvironment clientEnvironment(
        QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    // sbatch with `args`; the job's environment is `environment` (--export=ALL). The job id, or
    // 0 with errorText() set.
    int submit(const QStringList& args, const QProcessEnvironment& environment);
    // Waits until no task of the job is pending or running any more.
    bool waitForJob(int job, int timeoutMs = 240000);

    void stop();

  private:
    bool startDaemon(const QString& program, const QStringList& args, const QString& pidFile);
    void stopDaemon(const QString& pidFile);
    // Kills the processes that work inside the cluster's folder: the jobs and their steps.
    void killJobProcesses();
    QString logTails() const;

    QTemporaryDir m_dir;
    QString m_error;
    bool m_started = false;
};

}  // namespace vellora::test
