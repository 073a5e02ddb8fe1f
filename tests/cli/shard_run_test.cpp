/*
 * Runs the vellora CLI as child processes inside a fresh temporary folder that has its own home
 * folder and a one-entry text watermark list, then checks the files, results records and printed
 * output those processes leave behind. The ShardRun fixture builds the argument lists, copies
 * corpus documents in, and starts either one process through the shared helper or several shard
 * processes side by side. readResults folds a line-per-record results file into the last record
 * and a count for each path. bytesWithoutId lets two saves be compared byte for byte. SetUp must
 * write the watermark list first, because every run built by runArgs names it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

#include "support/cli_process.h"
#include "support/file_digest.h"
#include "support/pdf_render_check.h"
#include "support/terminal_run.h"
#include "support/test_paths.h"
#include "support/text_watermark_list.h"

// A run split into shards (vellora-cli run --shard K/N) as plain processes, the results files
// they append to, the report that merges them, running again what is not done, and the output
// meant for scripts and for terminals.
namespace vellora {
namespace {

// The text of the single watermark. Tests count how often it occurs in a document's text to learn
// how many pages were stamped, e.g. 4 for a four-page file stamped once.
const QString kStamp = QStringLiteral("SHARDSTAMP");

// Reads the file as Latin-1 so each byte maps to one character and back unchanged. It then blanks
// every /ID array so that two saves that differ only in their file identifiers compare equal. An
// unreadable file gives an empty array.
QByteArray bytesWithoutId(const QString& path) {
    // Matches "/ID", optional whitespace, then a bracketed run holding no "]". It is static so it
    // is compiled once for all calls.
    static const QRegularExpression id(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).replace(id, QStringLiteral("/ID []")).toLatin1();
}

// The records of a results file by path, and how often each path occurs.
struct ResultLines {
    // A later line for the same path overwrites the earlier record, so this holds the last record
    // per path.
    std::map<QString, QJsonObject> byPath;
    // Counts every line per path, so a document recorded twice shows up as 2 even though byPath
    // keeps only one record.
    std::map<QString, int> times;
};

// A missing or unreadable file yields empty maps rather than failing.
ResultLines readResults(const QString& file) {
    ResultLines lines;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Skips the empty piece that follows the final newline.
        if (line.isEmpty()) continue;
        // A line that is not a JSON object gives an empty object, so it is counted under an empty
        // path and adds one to times.size().
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString path = o.value(QStringLiteral("path")).toString();
        lines.byPath[path] = o;
        ++lines.times[path];
    }
    return lines;
}

// Each test gets a new temporary folder, so results files, plans and outputs never carry over
// between tests.
class ShardRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Serves as HOME for the child processes, keeping them away from the real user's settings.
        QDir().mkpath(path(QStringLiteral("home")));
        QFile list(path(QStringLiteral("marks.wlis")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The list holds one ticked text watermark named Stamp, as the JSON list test checks. The
        // QFile destructor closes and flushes it before any run reads it.
        list.write(test::oneTextWatermarkList(kStamp.toLatin1(), 24));
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Creates the parent folders first, because the copy needs them. Sets owner read/write only so
    // the CLI can stamp the copy in place. QFile::copy does not overwrite an existing target, so
    // tests remove a file before copying over it.
    QString copy(const QString& corpusName, const QString& relative) const {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(test::corpusFile(corpusName), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    // The extra arguments go after the fixed ones, so documents and options given by a test come
    // last.
    QStringList runArgs(const QStringList& more) const {
        return QStringList{QStringLiteral("run"), QStringLiteral("--watermarks"),
                           path(QStringLiteral("marks.wlis")), QStringLiteral("--no-backup")} +
               more;
    }
    // The test's own environment, without a scheduler's unless `environment` sets one.
    test::CliResult cli(const QStringList& args, const QStringList& environment = {}) const {
        // These are the two variables named in the --shard auto refusal message. Listing them
        // keeps a test runner that is itself a scheduled job from making every child pick up a
        // shard.
        const QStringList noScheduler{QStringLiteral("SLURM_ARRAY_TASK_ID"),
                                      QStringLiteral("JOB_COMPLETION_INDEX")};
        return test::runCli(args, path(QStringLiteral("home")), {}, noScheduler + environment);
    }
    // The shards K/N of a run, as N processes at the same time; their exit statuses.
    std::vector<int> runShards(const QStringList& args, int n) const {
        // A QProcess can be neither copied nor moved, so each is held by pointer. All n are
        // started before any is waited on, so the shards really run at once and append to the same
        // results file together.
        std::vector<std::unique_ptr<QProcess>> processes;
        // Starts from the test's environment, points HOME at the fixture's home, and selects the
        // offscreen platform so no display is needed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (int k = 0; k < n; ++k) {
            auto& p = processes.emplace_back(std::make_unique<QProcess>());
            p->setProcessEnvironment(env);
            // Shard diagnostics go to the test's stderr for the log, while stdout goes to the null
            // device.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->setStandardOutputFile(QProcess::nullDevice());
            // Runs setsid in the child, putting each shard in its own session without the test's
            // controlling terminal.
            p->setChildProcessModifier([] { ::setsid(); });
            // K runs from 0 to n-1, e.g. n = 4 gives 0/4, 1/4, 2/4 and 3/4.
            p->start(test::cliPath(), args + QStringList{QStringLiteral("--shard"),
                                                         QStringLiteral("%1/%2").arg(k).arg(n)});
        }
        std::vector<int> statuses;
        for (auto& p : processes) {
            // Waits up to 180000 ms (three minutes) for each process in turn. A QProcess still
            // running when destroyed is killed.
            const bool ended = p->waitForFinished(180000);
            // A timeout or a crash becomes -1, a status no assertion accepts, so a hung shard
            // fails the count checks.
            statuses.push_back(ended && p->exitStatus() == QProcess::NormalExit ? p->exitCode()
                                                                                : -1);
        }
        return statuses;
    }
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

// Four shards write what one run writes, byte for byte but for the file identifier, with the
// numbered names of documents that share a name, and every document lands in the shared
// results file once.
TEST_F(ShardRun, ShardsTogetherWriteWhatOneRunWrites) {
    const QStringList corpus{QStringLiteral("pysample-pdflatex-4-pages.pdf"),
                             QStringLiteral("pysample-minimal-document.pdf"),
                             QStringLiteral("pysample-annotated_pdf.pdf"),
                             QStringLiteral("pysample-habibi-rotated.pdf"),
                             QStringLiteral("pysample-pdflatex-forms.pdf"),
                             QStringLiteral("qpdf-encrypted-with-images.pdf")};
    // The same six names in two folders make 12 documents whose names collide in one output
    // folder. With broken.pdf that makes 13 inputs.
    for (const QString& folder : {QStringLiteral("in/a/"), QStringLiteral("in/b/")}) {
        for (int i = 0; i < corpus.size(); ++i) {
            copy(corpus[i], folder + QStringLiteral("doc%1.pdf").arg(i));
        }
    }
    copy(QStringLiteral("qpdf-issue-99.pdf"), QStringLiteral("in/b/broken.pdf"));
    // Each run writes into its own folder and keeps its results file beside it, named after the
    // folder plus .jsonl.
    const auto saveInto = [&](const QString& folder, const QStringList& documents) {
        return runArgs(QStringList{QStringLiteral("--mode"), QStringLiteral("save-as"),
                                   QStringLiteral("--output"), path(folder) + QLatin1Char('/'),
                                   QStringLiteral("--recursive"), QStringLiteral("--results"),
                                   path(folder + QStringLiteral(".jsonl"))} +
                       documents);
    };
    // The one run reads its folders from a list file, the shards search the folder above them.
    QFile list(path(QStringLiteral("folders.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // One folder per line, each ended by a newline.
    list.write((path(QStringLiteral("in/a")) + QLatin1Char('\n') + path(QStringLiteral("in/b")) +
                QLatin1Char('\n'))
                   .toUtf8());
    list.close();
    const test::CliResult one =
        cli(saveInto(QStringLiteral("one"), {QStringLiteral("--paths-from"), list.fileName()}));
    // Exit status 1 comes from broken.pdf, whose record says load-failed.
    ASSERT_EQ(one.exitCode, 1) << one.err.toStdString();
    const std::vector<int> shards =
        runShards(saveInto(QStringLiteral("four"), {path(QStringLiteral("in"))}), 4);
    // Exactly one shard gets broken.pdf and exits 1, and the other three exit 0.
    EXPECT_EQ(std::count(shards.begin(), shards.end(), 1), 1) << "the shard with broken.pdf";
    EXPECT_EQ(std::count(shards.begin(), shards.end(), 0), 3);

    const QStringList written = QDir(path(QStringLiteral("one"))).entryList(QDir::Files);
    // 12 outputs, which is the 13 inputs minus the broken one. Both doc0 files are kept, under
    // different numbered names.
    ASSERT_EQ(written.size(), 12);
    EXPECT_TRUE(written.contains(QStringLiteral("doc0(0).pdf")));
    EXPECT_TRUE(written.contains(QStringLiteral("doc0(7).pdf")));
    // entryList sorts by name, so equal lists mean the shards picked the same numbered name for
    // every document, whichever shard wrote it.
    EXPECT_EQ(QDir(path(QStringLiteral("four"))).entryList(QDir::Files), written);
    for (const QString& name : written) {
        const QByteArray bytes = bytesWithoutId(path(QStringLiteral("four/") + name));
        EXPECT_TRUE(bytes == bytesWithoutId(path(QStringLiteral("one/") + name)))
            << name.toStdString();
    }
    // Checks that an output actually carries the stamp, not just that the bytes match.
    EXPECT_TRUE(test::pdfText(path(QStringLiteral("four/doc1(8).pdf"))).contains(kStamp));

    const ResultLines results = readResults(path(QStringLiteral("four.jsonl")));
    // 13 paths each seen once means no document was recorded twice or left out. A line torn by two
    // writers interleaving would add an empty-path key and make 14.
    ASSERT_EQ(results.times.size(), 13u);
    for (const auto& [document, times] : results.times) {
        EXPECT_EQ(times, 1) << document.toStdString();
    }
    // at() throws if the path has no record, which fails the test.
    const QJsonObject broken = results.byPath.at(path(QStringLiteral("in/b/broken.pdf")));
    EXPECT_EQ(broken.value(QStringLiteral("outcome")).toString(), QStringLiteral("load-failed"));
    const QJsonObject book = results.byPath.at(path(QStringLiteral("in/a/doc0.pdf")));
    EXPECT_EQ(book.value(QStringLiteral("output")).toString(),
              path(QStringLiteral("four/doc0(0).pdf")));
    // The source is the four-page corpus file, so its record says 4 pages.
    EXPECT_EQ(book.value(QStringLiteral("pages")).toInt(), 4);
    EXPECT_GT(book.value(QStringLiteral("seconds")).toDouble(), 0.0);
}

// A stamp in place corrects a page count a file declares wrongly. A shard that counts after
// another has stamped still slices the list as that one did: no document is stamped twice or
// left out (with the declared counts, b.pdf would go to both shards here).
TEST_F(ShardRun, InPlaceShardsAgreeAfterAStampCorrectsADeclaredPageCount) {
    const QString qdf = path(QStringLiteral("qdf.pdf"));
    // qpdf's QDF form leaves objects uncompressed, so the page count appears as plain text that
    // can be edited.
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("qpdf"),
                          {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                           test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), qdf}),
        0);
    QFile source(qdf);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // Exactly one occurrence, so the replacement changes only that count.
    ASSERT_EQ(bytes.count("/Count 4"), 1);
    // a.pdf now declares 3 pages but has 4.
    bytes.replace("/Count 4", "/Count 3");
    QFile wrong(path(QStringLiteral("in/a.pdf")));
    QDir().mkpath(path(QStringLiteral("in")));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write(bytes);
    wrong.close();
    const QStringList documents{
        wrong.fileName(),
        copy(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("in/b.pdf")),
        copy(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("in/c.pdf"))};
    // Shows the CLI reads the declared count of 3 before any stamp has corrected it.
    ASSERT_TRUE(cli({QStringLiteral("info"), wrong.fileName()}).out.contains(QStringLiteral("\t3")))
        << "the file declares 3 pages";

    // The shards run one after the other, so the second counts pages after the first may already
    // have rewritten a.pdf with its true count.
    for (const QString& shard : {QStringLiteral("0/2"), QStringLiteral("1/2")}) {
        const test::CliResult r =
            cli(runArgs(QStringList{QStringLiteral("--shard"), shard} + documents));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // Each real page is stamped exactly once: 4 on a.pdf (not the declared 3), 1 on b.pdf and 4 on
    // c.pdf.
    for (const auto& [document, pages] : std::vector<std::pair<QString, int>>{
             {documents[0], 4}, {documents[1], 1}, {documents[2], 4}}) {
        EXPECT_EQ(test::pdfRawText(document).count(kStamp), pages) << document.toStdString();
    }
}

// With a plan file the first shard keeps the split it works out, and the others take their
// slices from it without counting pages again: a document that grows after the plan was made
// moves no slice (counted again, b.pdf would fall to the second shard as well). A plan made for
// another split or that is no plan is refused before anything is stamped.
TEST_F(ShardRun, AShardPlanKeepsTheFirstShardsSplitForTheOthers) {
    // The documents alternate four pages and one page: a 4, b 1, c 4, d 1.
    const QString small = QStringLiteral("pysample-minimal-document.pdf");
    const QStringList documents{
        copy(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("in/a.pdf")),
        copy(small, QStringLiteral("in/b.pdf")),
        copy(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("in/c.pdf")),
        copy(small, QStringLiteral("in/d.pdf"))};
    // Does not exist yet; the first shard creates it.
    const QString plan = path(QStringLiteral("plan.json"));
    // Every shard appends to the same results file, so the record count shows how many documents
    // each one took.
    const auto shard = [&](const QString& k, const QString& planFile) {
        return cli(runArgs(QStringList{QStringLiteral("--shard"), k, QStringLiteral("--shard-plan"),
                                       planFile, QStringLiteral("--results"),
                                       path(QStringLiteral("results.jsonl"))} +
                           documents));
    };
    const test::CliResult first = shard(QStringLiteral("0/2"), plan);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(plan));
    EXPECT_LT(QFileInfo(plan).size(), 1024);
    // The first shard took 2 of the 4 documents.
    EXPECT_EQ(readResults(path(QStringLiteral("results.jsonl"))).times.size(), 2u);

    // a.pdf becomes a book of hundreds of pages.
    ASSERT_TRUE(QFile::remove(documents[0]));
    ASSERT_TRUE(
        QFile::copy(test::corpusFile(QStringLiteral("books/freeculture.pdf")), documents[0]));
    // One refused case: the shard, the plan file given, and text the error must contain.
    struct Refused {
        QString shard;
        QString plan;
        QString says;
    };
    const QString notAPlan = path(QStringLiteral("not-a-plan.json"));
    QFile garbage(notAPlan);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // A JSON object that is not accepted as a plan.
    garbage.write("{\"firsts\": [0, 9]}\n");
    garbage.close();
    // 1/3 uses a plan made for two shards, and the second case uses the non-plan. Both must exit
    // 2.
    for (const Refused& c :
         {Refused{QStringLiteral("1/3"), plan, QStringLiteral("another list")},
          Refused{QStringLiteral("1/2"), notAPlan, QStringLiteral("is not a shard plan")}}) {
        const test::CliResult r = shard(c.shard, c.plan);
        EXPECT_EQ(r.exitCode, 2) << c.shard.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // d.pdf is still unstamped after the first shard and both refusals, so it belongs to the
    // second shard and nothing refused wrote to it.
    EXPECT_EQ(test::pdfRawText(documents[3]).count(kStamp), 0) << "refused shards stamp nothing";

    const test::CliResult second = shard(QStringLiteral("1/2"), plan);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    const ResultLines results = readResults(path(QStringLiteral("results.jsonl")));
    // 4 paths each recorded once, even though a.pdf grew between the two shards.
    EXPECT_EQ(results.times.size(), 4u);
    for (const auto& [document, times] : results.times) {
        EXPECT_EQ(times, 1) << document.toStdString();
    }
    // b.pdf and d.pdf each carry one stamp: b from the first shard and d from the second.
    EXPECT_EQ(test::pdfRawText(documents[1]).count(kStamp), 1);
    EXPECT_EQ(test::pdfRawText(documents[3]).count(kStamp), 1);
}

// The report merges results files and names what failed; --skip-done runs only what is not
// done, for run and remove alike.
TEST_F(ShardRun, ReportAndRunningAgainWhatIsNotDone) {
    QStringList good;
    for (int i = 0; i < 4; ++i) {
        good << copy(QStringLiteral("pysample-pdflatex-4-pages.pdf"),
                     QStringLiteral("in/g%1.pdf").arg(i));
    }
    const QString broken = copy(QStringLiteral("qpdf-issue-99.pdf"), QStringLiteral("in/x.pdf"));
    const QString locked = copy(QStringLiteral("pysample-libreoffice-writer-password.pdf"),
                                QStringLiteral("in/y.pdf"));
    const QString first = path(QStringLiteral("results/first.jsonl"));
    QDir().mkpath(path(QStringLiteral("results")));
    const test::CliResult run1 =
        cli(runArgs({QStringLiteral("--results"), first, path(QStringLiteral("in"))}));
    // Exit status 1 because x.pdf fails to load and y.pdf needs a password.
    EXPECT_EQ(run1.exitCode, 1);

    const test::CliResult report1 = cli({QStringLiteral("report"), first});
    // The report exits 1 while any document failed.
    EXPECT_EQ(report1.exitCode, 1);
    EXPECT_TRUE(report1.out.contains(broken + QStringLiteral(": load-failed: Failed to add "
                                                             "watermark! Error code: 101")))
        << report1.out.toStdString();
    EXPECT_TRUE(report1.out.contains(locked + QStringLiteral(": needs-password: ")));
    // Pages are summed over successes only: 4 documents of 4 pages make 16.
    EXPECT_TRUE(
        report1.out.contains(QStringLiteral("6 documents: 4 succeeded, 2 failed\n16 "
                                            "pages in the documents that succeeded")))
        << report1.out.toStdString();

    // The damaged file is mended; running again with what is done left out stamps it and tries
    // the locked one, and nothing else is touched.
    QFile::remove(broken);
    // Replaced by a good one-page file at the same path. It was removed first because the copy
    // does not overwrite.
    copy(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("in/x.pdf"));
    // Digests of the four finished documents, to prove the second run leaves them alone.
    std::map<QString, QByteArray> before;
    for (const QString& g : good) before[g] = test::fileDigest(g);
    const QString second = path(QStringLiteral("results/second.jsonl"));
    const test::CliResult run2 =
        cli(runArgs({QStringLiteral("--skip-done"), first, QStringLiteral("--results"), second,
                     path(QStringLiteral("in"))}));
    // Still 1, because y.pdf stays locked.
    EXPECT_EQ(run2.exitCode, 1);
    EXPECT_TRUE(run2.err.contains(QStringLiteral("4 of the 6 documents were done before")))
        << run2.err.toStdString();
    const QStringList lines = run2.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run2.out.toStdString();
    // The path after the arrow is the input path, because the document is stamped in place.
    EXPECT_EQ(lines[0], QStringLiteral("x.pdf: Succeeded to add watermark! -> ") + broken);
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("y.pdf: Failed to add watermark! Error code: 102")));
    // Only the two documents not done are counted.
    EXPECT_EQ(lines[2], QStringLiteral("1 succeeded, 1 failed"));
    for (const QString& g : good) EXPECT_EQ(test::fileDigest(g), before[g]) << g.toStdString();
    EXPECT_EQ(readResults(second).times.size(), 2u);

    // A folder stands for its results files; a line cut short by a killed process is said.
    QFile cut(second);
    ASSERT_TRUE(cut.open(QIODevice::Append));
    // A record cut off with no newline, as a process killed mid-write would leave it.
    cut.write("{\"path\":\"/in/z.pdf\",\"outco");
    cut.close();
    const test::CliResult report2 =
        cli({QStringLiteral("report"), path(QStringLiteral("results"))});
    EXPECT_EQ(report2.exitCode, 1);
    // The folder merges both files into 6 documents. x.pdf's later success replaces its earlier
    // failure, leaving only y.pdf failed.
    EXPECT_TRUE(report2.out.contains(QStringLiteral("6 documents: 5 succeeded, 1 failed")))
        << report2.out.toStdString();
    EXPECT_FALSE(report2.out.contains(broken));
    // The cut line is reported on stderr and not counted as a document.
    EXPECT_TRUE(report2.err.contains(QStringLiteral("1 lines are no records")));

    const test::CliResult allGood =
        cli({QStringLiteral("report"), path(QStringLiteral("removed.jsonl"))});
    // The file does not exist yet, and report refuses a missing file with status 2.
    EXPECT_EQ(allGood.exitCode, 2) << "no such file";
    // Remove shares the machinery: it records, and a second run leaves out what it did.
    const QStringList remove{QStringLiteral("remove"),
                             QStringLiteral("--no-backup"),
                             QStringLiteral("--results"),
                             path(QStringLiteral("removed.jsonl")),
                             QStringLiteral("--skip-done"),
                             path(QStringLiteral("removed.jsonl")),
                             good[0],
                             good[1]};
    EXPECT_EQ(cli(remove).exitCode, 0);
    // good[0] was stamped by the first run, and the remove took the stamp off.
    EXPECT_FALSE(test::pdfText(good[0]).contains(kStamp));
    const test::CliResult removedAgain = cli(remove);
    // Both documents are recorded as done, so the second remove touches nothing.
    EXPECT_EQ(removedAgain.out, QStringLiteral("0 succeeded, 0 failed\n"));
    const test::CliResult removedReport =
        cli({QStringLiteral("report"), path(QStringLiteral("removed.jsonl"))});
    EXPECT_EQ(removedReport.exitCode, 0);
    // Exit 0 and no failures because both removals succeeded.
    EXPECT_TRUE(removedReport.out.startsWith(QStringLiteral("2 documents: 2 succeeded, 0 failed")))
        << removedReport.out.toStdString();
}

// Which shard a process is: from the command line or the scheduler's environment, and refused
// with a reason (touching nothing) where it cannot be told or the slices could differ.
TEST_F(ShardRun, TheShardComesFromTheOptionsOrTheScheduler) {
    const QString a =
        copy(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("in/a.pdf"));
    const QString b =
        copy(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("in/b.pdf"));
    // Taken before the refused runs so the final check can show none of them wrote a.pdf.
    const QByteArray before = test::fileDigest(a);
    // One refused case: the extra arguments, NAME=value environment entries, and text the error
    // must contain.
    struct Refused {
        QStringList args;
        QStringList environment;
        QString reason;
    };
    const QString in = path(QStringLiteral("in"));
    // Covers auto with no scheduler variable, K not below N, a count or a plan without the
    // matching shard option, an index with no count, output inside the searched folder, and a
    // results file that cannot be opened.
    const std::vector<Refused> refused{
        {{QStringLiteral("--shard"), QStringLiteral("auto"), in},
         {},
         QStringLiteral("--shard auto: no scheduler set SLURM_ARRAY_TASK_ID or "
                        "JOB_COMPLETION_INDEX; give --shard K/N")},
        {{QStringLiteral("--shard"), QStringLiteral("2/2"), in}, {}, QStringLiteral("0 <= K < N")},
        {{QStringLiteral("--shard-count"), QStringLiteral("2"), in},
         {},
         QStringLiteral("--shard-count goes with --shard auto")},
        {{QStringLiteral("--shard-plan"), path(QStringLiteral("plan.json")), in},
         {},
         QStringLiteral("--shard-plan goes with --shard")},
        {{QStringLiteral("--shard"), QStringLiteral("auto"), in},
         {QStringLiteral("JOB_COMPLETION_INDEX=1")},
         QStringLiteral("--shard-count N")},
        {{QStringLiteral("--shard"), QStringLiteral("0/2"), QStringLiteral("--mode"),
          QStringLiteral("save-as"), QStringLiteral("--output"), in + QStringLiteral("/out/"),
          QStringLiteral("--recursive"), in},
         {},
         QStringLiteral("lies in the searched folder")},
        {{QStringLiteral("--results"), path(QStringLiteral("no/such/folder/r.jsonl")), in},
         {},
         QStringLiteral("cannot open")},
    };
    for (const Refused& c : refused) {
        const test::CliResult r = cli(runArgs(c.args), c.environment);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.toStdString();
    }
    // a.pdf is unchanged after all seven refusals.
    EXPECT_EQ(test::fileDigest(a), before);

    // A Slurm array task, and a Kubernetes indexed job with its count: each takes its slice.
    const test::CliResult slurm =
        cli(runArgs({QStringLiteral("--shard"), QStringLiteral("auto"), in}),
            {QStringLiteral("SLURM_ARRAY_TASK_ID=1"), QStringLiteral("SLURM_ARRAY_TASK_COUNT=2")});
    EXPECT_EQ(slurm.exitCode, 0) << slurm.err.toStdString();
    // Index 1 of 2 over a.pdf and b.pdf takes b.pdf.
    EXPECT_TRUE(slurm.err.contains(QStringLiteral("shard 1/2 takes 1 of the 2 documents")));
    EXPECT_TRUE(slurm.out.startsWith(QStringLiteral("b.pdf: Succeeded")));
    const test::CliResult kubernetes =
        cli(runArgs({QStringLiteral("--shard"), QStringLiteral("auto"),
                     QStringLiteral("--shard-count"), QStringLiteral("2"), in}),
            {QStringLiteral("JOB_COMPLETION_INDEX=0")});
    EXPECT_EQ(kubernetes.exitCode, 0) << kubernetes.err.toStdString();
    // Index 0 with --shard-count 2 takes a.pdf. Together the two runs stamp each one-page document
    // once.
    EXPECT_TRUE(kubernetes.out.startsWith(QStringLiteral("a.pdf: Succeeded")));
    EXPECT_EQ(test::pdfRawText(b).count(kStamp), 1);
    EXPECT_EQ(test::pdfRawText(a).count(kStamp), 1);
}

// --json gives lines that each parse as an object, for list, info and run.
TEST_F(ShardRun, JsonOutputParsesLineByLine) {
    const QString good =
        copy(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("in/g.pdf"));
    const QString broken = copy(QStringLiteral("qpdf-issue-99.pdf"), QStringLiteral("in/x.pdf"));
    const QString locked = copy(QStringLiteral("pysample-libreoffice-writer-password.pdf"),
                                QStringLiteral("in/y.pdf"));
    // Every non-empty stdout line must parse as a JSON object. A line that does not still adds an
    // empty object, so the counts below stay aligned.
    const auto objects = [](const QString& out) {
        std::vector<QJsonObject> all;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
            EXPECT_TRUE(doc.isObject()) << line.toStdString();
            all.push_back(doc.object());
        }
        return all;
    };

    const std::vector<QJsonObject> list = objects(
        cli({QStringLiteral("list"), QStringLiteral("--json"), path(QStringLiteral("marks.wlis"))})
            .out);
    ASSERT_EQ(list.size(), 1u);
    // The list holds the one watermark that SetUp wrote.
    EXPECT_EQ(list[0],
              (QJsonObject{{"number", 1}, {"kind", "Text"}, {"name", "Stamp"}, {"ticked", true}}));

    const test::CliResult info =
        cli({QStringLiteral("info"), QStringLiteral("--json"), good, broken, locked});
    // Exit status 1 because broken.pdf cannot be read.
    EXPECT_EQ(info.exitCode, 1);
    const std::vector<QJsonObject> files = objects(info.out);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].value("pages").toInt(), 4);
    // JSON numbers read back as doubles, so the file size is compared as one.
    EXPECT_EQ(files[0].value("size").toDouble(), double(QFileInfo(good).size()));
    EXPECT_EQ(files[0].value("password").toString(), QStringLiteral("none"));
    EXPECT_FALSE(files[1].value("error").toString().isEmpty());
    // A locked file gives null pages and "locked" for password.
    EXPECT_TRUE(files[2].value("pages").isNull());
    EXPECT_EQ(files[2].value("password").toString(), QStringLiteral("locked"));

    const test::CliResult run = cli(runArgs({QStringLiteral("--json"), good, broken}));
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<QJsonObject> lines = objects(run.out);
    // One line per document plus a final totals line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].value("outcome").toString(), QStringLiteral("succeeded"));
    // Without --mode, the output path equals the input because the file is stamped in place.
    EXPECT_EQ(lines[0].value("output").toString(), good);
    EXPECT_EQ(lines[0].value("pages").toInt(), 4);
    EXPECT_EQ(lines[1].value("outcome").toString(), QStringLiteral("load-failed"));
    EXPECT_EQ(lines[2].value("totals").toObject(), (QJsonObject{{"succeeded", 1},
                                                                {"failed", 1},
                                                                {"duplicates", 0},
                                                                {"nothing_to_remove", 0},
                                                                {"stopped", false}}));
}

// The progress bar shows on a terminal (documents, pages, rate, time left) and nowhere else.
TEST_F(ShardRun, ProgressBarOnlyOnATerminal) {
    QStringList documents;
    for (int i = 0; i < 3; ++i) {
        documents << copy(QStringLiteral("pysample-pdflatex-4-pages.pdf"),
                          QStringLiteral("in/p%1.pdf").arg(i));
    }
    const test::TerminalRun terminal =
        test::runCliOnTerminal(runArgs(documents), {},
                               {QStringLiteral("HOME=") + path(QStringLiteral("home")),
                                QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    EXPECT_EQ(terminal.exitCode, 0) << terminal.screen.toStdString();
    // 3 documents of 4 pages make 12 pages.
    EXPECT_TRUE(terminal.screen.contains("] 3/3 documents, 12 pages, "))
        << terminal.screen.toStdString();
    EXPECT_TRUE(terminal.screen.contains(" left")) << terminal.screen.toStdString();
    // A carriage return followed by the ANSI erase-to-end-of-line sequence clears the bar before
    // results are printed.
    EXPECT_TRUE(terminal.screen.contains("\r\x1b[K")) << "the bar is taken away for the results";

    const test::CliResult script = cli(runArgs(documents));
    EXPECT_EQ(script.exitCode, 0);
    // Run through the plain helper, whose stderr is not a terminal, no bar text and no carriage
    // return appear.
    EXPECT_FALSE(script.err.contains(QStringLiteral("documents,"))) << script.err.toStdString();
    EXPECT_FALSE(script.err.contains(QLatin1Char('\r')));
}

}  // namespace
}  // namespace vellora
