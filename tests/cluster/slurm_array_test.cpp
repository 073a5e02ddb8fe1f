#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

#include "support/cli_process.h"
#include "support/file_digest.h"
#include "support/pdf_render_check.h"
#include "support/slurm_test_cluster.h"
#include "support/test_paths.h"
#include "support/text_watermark_list.h"

// The packaged Slurm array script on a real (private, one-node) Slurm: four tasks stamp 200
// documents, each once, the report merges their results, and the array run again with what is
// done left out stamps nothing more.
namespace vellora {
namespace {

const QByteArray kStamp = "SLURMSTAMP";

struct Record {
    QJsonObject fields;
    QString file;  // the results file it came from
};

// Every record of the results files in `folder`, by document, and how many lines each file has.
std::multimap<QString, Record> readRecords(const QString& folder, std::map<QString, int>& lines) {
    std::multimap<QString, Record> records;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            records.emplace(o.value(QStringLiteral("path")).toString(), Record{o, name});
            ++lines[name];
        }
    }
    return records;
}

TEST(SlurmArray, EveryDocumentIsStampedOnceAndRunningAgainStampsNothingMore) {
    if (!test::SlurmTestCluster::installed()) {
        GTEST_SKIP() << "munged, slurmctld, slurmd or the Slurm client commands are not "
                        "installed (Debian packages slurm-wlm and munge)";
    }
    test::SlurmTestCluster slurm;
    ASSERT_TRUE(slurm.start()) << slurm.errorText().toStdString();
    const QDir root(slurm.folder());

    // 200 documents: the same 98 names in two folders (saved into one output folder, so
    // numbered), a book of 352 pages, and a damaged file.
    const QStringList corpus{QStringLiteral("pysample-pdflatex-4-pages.pdf"),
                             QStringLiteral("pysample-minimal-document.pdf"),
                             QStringLiteral("pysample-annotated_pdf.pdf"),
                             QStringLiteral("pysample-habibi-rotated.pdf"),
                             QStringLiteral("pysample-pdflatex-forms.pdf"),
                             QStringLiteral("pysample-libre-office-link.pdf"),
                             QStringLiteral("qpdf-encrypted-with-images.pdf")};
    QStringList documents;
    const auto add = [&](const QString& corpusName, const QString& relative) {
        const QString target = root.filePath(QStringLiteral("in/") + relative);
        root.mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(test::corpusFile(corpusName), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        documents << target;
    };
    for (const QString& folder : {QStringLiteral("a/"), QStringLiteral("b/")}) {
        for (int i = 0; i < 99; ++i) {
            add(corpus[i % corpus.size()],
                folder + QStringLiteral("doc-%1.pdf").arg(i, 3, 10, QChar(u'0')));
        }
    }
    add(QStringLiteral("books/freeculture.pdf"), QStringLiteral("b/book.pdf"));
    add(QStringLiteral("qpdf-issue-99.pdf"), QStringLiteral("b/broken.pdf"));
    ASSERT_EQ(documents.size(), 200);
    const QString list = root.filePath(QStringLiteral("marks.wlis"));
    QFile listFile(list);
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(test::oneTextWatermarkList(kStamp, 24));
    listFile.close();
    root.mkpath(QStringLiteral("home"));
    root.mkpath(QStringLiteral("log"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       root.filePath(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELLORA_CLI"), test::cliPath());
    environment.remove(QStringLiteral("VELLORA_DATA_FOLDER"));
    const QString results = root.filePath(QStringLiteral("results"));
    const QString out = root.filePath(QStringLiteral("out"));
    const auto submit = [&](const QProcessEnvironment& env) {
        return slurm.submit(
            {QStringLiteral("--array=0-3"), QStringLiteral("--cpus-per-task=1"),
             QStringLiteral("--output=") + root.filePath(QStringLiteral("log/task-%A-%a.out")),
             QStringLiteral("--chdir=") + root.path(),
             test::sourceFile(QStringLiteral("packaging/slurm/vellora-array.sbatch")),
             root.filePath(QStringLiteral("in")), list, out, results},
            env);
    };
    const int job = submit(environment);
    ASSERT_GT(job, 0) << slurm.errorText().toStdString();
    ASSERT_TRUE(slurm.waitForJob(job)) << slurm.errorText().toStdString();

    // The split is kept for the tasks that start later (and for the run again below).
    EXPECT_TRUE(QFileInfo::exists(results + QStringLiteral("/shard-plan.json")));
    std::map<QString, int> lines;
    const std::multimap<QString, Record> records = readRecords(results, lines);
    ASSERT_EQ(lines.size(), 4u) << "a results file per task";
    std::map<QString, int> documentsPerFile;
    for (const QString& document : documents) {
        ASSERT_EQ(records.count(document), 1u) << document.toStdString();
        const Record& r = records.find(document)->second;
        const QString outcome = r.fields.value(QStringLiteral("outcome")).toString();
        ++documentsPerFile[r.file];
        if (document.endsWith(QStringLiteral("broken.pdf"))) {
            EXPECT_EQ(outcome, QStringLiteral("load-failed"));
            continue;
        }
        ASSERT_EQ(outcome, QStringLiteral("succeeded")) << document.toStdString();
        const QString output = r.fields.value(QStringLiteral("output")).toString();
        EXPECT_TRUE(output.startsWith(out + QLatin1Char('/'))) << output.toStdString();
        EXPECT_TRUE(test::qpdfCheck(output).ok()) << output.toStdString();
        // Once on every page: a document stamped twice would show the stamp twice as often.
        EXPECT_EQ(test::pdfRawText(output).count(QString::fromLatin1(kStamp)),
                  r.fields.value(QStringLiteral("pages")).toInt())
            << output.toStdString();
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 199);
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/doc-000(0).pdf")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/doc-000(101).pdf")));
    // Slices balance pages, not files: the task with the book holds far fewer than a quarter
    // of the documents; every task has some.
    const QString bookFile =
        records.find(root.filePath(QStringLiteral("in/b/book.pdf")))->second.file;
    EXPECT_LT(documentsPerFile[bookFile], 25);
    EXPECT_EQ(documentsPerFile.size(), 4u);

    const test::CliResult report = test::runCli({QStringLiteral("report"), results});
    EXPECT_EQ(report.exitCode, 1) << report.err.toStdString();
    EXPECT_TRUE(report.out.contains(QStringLiteral("200 documents: 199 succeeded, 1 failed")))
        << report.out.toStdString();
    EXPECT_TRUE(report.out.contains(root.filePath(QStringLiteral("in/b/broken.pdf")) +
                                    QStringLiteral(": load-failed")));

    // The array again, leaving out what is done: only the damaged file is tried, and fails.
    std::map<QString, QByteArray> digests;
    for (const QString& name : QDir(out).entryList(QDir::Files)) {
        digests[name] = test::fileDigest(out + QLatin1Char('/') + name);
    }
    QProcessEnvironment again = environment;
    again.insert(QStringLiteral("VELLORA_SKIP_DONE"), QStringLiteral("1"));
    const int rerun = submit(again);
    ASSERT_GT(rerun, 0) << slurm.errorText().toStdString();
    ASSERT_TRUE(slurm.waitForJob(rerun)) << slurm.errorText().toStdString();
    std::map<QString, int> linesAfter;
    const std::multimap<QString, Record> recordsAfter = readRecords(results, linesAfter);
    EXPECT_EQ(recordsAfter.size(), records.size() + 1);
    EXPECT_EQ(recordsAfter.count(root.filePath(QStringLiteral("in/b/broken.pdf"))), 2u);
    for (const auto& [name, digest] : digests) {
        EXPECT_EQ(test::fileDigest(out + QLatin1Char('/') + name), digest) << name.toStdString();
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 199);
}

}  // namespace
}  // namespace vellora
