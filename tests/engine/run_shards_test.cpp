#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <numeric>

#include "engine/run_results_file.h"
#include "engine/run_shards.h"

// A run split over the tasks of a cluster scheduler: which slice is this process's, which
// documents are in it, and the results every task appends to one file.
namespace vellora {
namespace {

TEST(RunShards, ShardTextAndSchedulerEnvironment) {
    struct Case {
        QString text;
        std::optional<RunShard> expected;
    };
    for (const Case& c : std::vector<Case>{{"0/1", RunShard{0, 1}},
                                           {"3/4", RunShard{3, 4}},
                                           {"4/4", std::nullopt},
                                           {"-1/4", std::nullopt},
                                           {"1/0", std::nullopt},
                                           {"2", std::nullopt},
                                           {"a/b", std::nullopt}}) {
        QString error;
        EXPECT_EQ(parseRunShard(c.text, error), c.expected) << c.text.toStdString();
        EXPECT_EQ(error.isEmpty(), c.expected.has_value()) << c.text.toStdString();
    }

    struct EnvCase {
        std::vector<std::pair<QString, QString>> variables;
        int count;
        std::optional<RunShard> expected;
    };
    const std::vector<EnvCase> cases{
        {{{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, 0, RunShard{2, 4}},
        // --array=1-4: ids from the minimum.
        {{{"SLURM_ARRAY_TASK_ID", "4"},
          {"SLURM_ARRAY_TASK_MIN", "1"},
          {"SLURM_ARRAY_TASK_MAX", "4"}},
         0,
         RunShard{3, 4}},
        {{{"SLURM_ARRAY_TASK_ID", "2"}}, 0, std::nullopt},
        // --array=2,5 runs two tasks of eight again: the count says what the ids mean.
        {{{"SLURM_ARRAY_TASK_ID", "5"},
          {"SLURM_ARRAY_TASK_COUNT", "2"},
          {"SLURM_ARRAY_TASK_MIN", "2"},
          {"SLURM_ARRAY_TASK_MAX", "5"}},
         8,
         RunShard{5, 8}},
        {{{"SLURM_ARRAY_TASK_ID", "2"},
          {"SLURM_ARRAY_TASK_COUNT", "2"},
          {"SLURM_ARRAY_TASK_MIN", "2"},
          {"SLURM_ARRAY_TASK_MAX", "5"}},
         0,
         std::nullopt},
        {{{"SLURM_ARRAY_TASK_ID", "8"}, {"SLURM_ARRAY_TASK_COUNT", "2"}}, 8, std::nullopt},
        {{{"JOB_COMPLETION_INDEX", "1"}}, 3, RunShard{1, 3}},
        {{{"JOB_COMPLETION_INDEX", "3"}}, 3, std::nullopt},
        {{{"JOB_COMPLETION_INDEX", "0"}}, 0, std::nullopt},
        {{}, 4, std::nullopt},
    };
    for (const EnvCase& c : cases) {
        QProcessEnvironment env;
        for (const auto& [k, v] : c.variables) env.insert(k, v);
        QString error;
        EXPECT_EQ(runShardFromEnvironment(env, c.count, error), c.expected)
            << env.toStringList().join(' ').toStdString();
        EXPECT_EQ(error.isEmpty(), c.expected.has_value()) << error.toStdString();
    }
}

// Contiguous slices, every document in exactly one, pages as even as the documents allow.
TEST(RunShards, SlicesBalancePagesNotFiles) {
    struct Case {
        std::vector<int> pages;
        int shards;
    };
    std::vector<int> mixed;
    for (int i = 0; i < 200; ++i) mixed.push_back(i % 10 == 0 ? 300 : 1 + i % 7);
    const std::vector<Case> cases{{{1, 1, 1, 1, 1, 1, 1, 1}, 4},
                                  {{400, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2},
                                  {mixed, 4},
                                  {{5, -1, 0, 5}, 3},
                                  {{7}, 4},
                                  {{}, 4}};
    for (const Case& c : cases) {
        const std::vector<int> shard = shardOfEachDocument(c.pages, c.shards);
        ASSERT_EQ(shard.size(), c.pages.size());
        std::vector<long long> load(size_t(c.shards), 0);
        int maxPages = 1;
        for (size_t i = 0; i < shard.size(); ++i) {
            ASSERT_GE(shard[i], 0);
            ASSERT_LT(shard[i], c.shards);
            if (i > 0) {
                EXPECT_GE(shard[i], shard[i - 1]) << "slices are contiguous";
            }
            load[size_t(shard[i])] += std::max(1, c.pages[i]);
            maxPages = std::max(maxPages, c.pages[i]);
        }
        const long long total = std::accumulate(load.begin(), load.end(), 0LL);
        for (long long l : load) {
            // No slice is further from its share than one document.
            EXPECT_LE(std::llabs(l - total / c.shards), maxPages) << "slice of " << l << " pages";
        }
    }
    // The heavy first document does not drag the files with it: one slice holds it alone.
    const std::vector<int> heavy =
        shardOfEachDocument({400, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2);
    EXPECT_EQ(std::count(heavy.begin(), heavy.end(), 0), 1);
}

// Processes appending to one results file at once never mix their lines; reading keeps each
// document's last result.
TEST(RunResultsFile, ManyProcessesAppendWholeLines) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("results.jsonl"));
    constexpr int kProcesses = 4;
    constexpr int kLines = 150;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < kLines; ++i) {
                ResultRecord r;
                r.path = QStringLiteral("/docs/p%1-%2.pdf").arg(p).arg(i);
                r.outcome = i % 3 == 0 ? DocumentOutcome::LoadFailed : DocumentOutcome::Succeeded;
                r.note = QString(200, QLatin1Char('x'));
                r.leftOut = {{-1, QStringLiteral("Logo"), QStringLiteral("no picture")}};
                r.pages = i;
                QString error;
                if (!appendLineLocked(file, resultLine(r), error)) _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A later run of one document supersedes its earlier failure; a later failure or a later
    // entry of a document listed twice does not supersede that a document was stamped.
    ResultRecord again;
    again.path = QStringLiteral("/docs/p0-0.pdf");
    again.outcome = DocumentOutcome::Succeeded;
    ResultRecord listedTwice;
    listedTwice.path = QStringLiteral("/docs/p1-1.pdf");
    listedTwice.outcome = DocumentOutcome::Duplicate;
    ResultRecord failedLater;
    failedLater.path = QStringLiteral("/docs/p2-2.pdf");
    failedLater.outcome = DocumentOutcome::SaveFailed;
    QString error;
    for (const ResultRecord& later : {again, listedTwice, failedLater}) {
        ASSERT_TRUE(appendLineLocked(file, resultLine(later), error)) << error.toStdString();
    }

    std::map<QString, ResultRecord> results;
    int skipped = 0;
    ASSERT_TRUE(readLastResults({file}, results, skipped, error)) << error.toStdString();
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(int(results.size()), kProcesses * kLines);
    EXPECT_EQ(results.at(QStringLiteral("/docs/p0-0.pdf")).outcome, DocumentOutcome::Succeeded);
    EXPECT_EQ(results.at(QStringLiteral("/docs/p1-1.pdf")).outcome, DocumentOutcome::Succeeded);
    EXPECT_EQ(results.at(QStringLiteral("/docs/p2-2.pdf")).outcome, DocumentOutcome::Succeeded);
    const ResultRecord& r = results.at(QStringLiteral("/docs/p3-3.pdf"));
    EXPECT_EQ(r.outcome, DocumentOutcome::LoadFailed);
    EXPECT_EQ(r.pages, 3);
    ASSERT_EQ(r.leftOut.size(), 1);
    EXPECT_EQ(r.leftOut.front().reason, QStringLiteral("no picture"));
}

}  // namespace
}  // namespace vellora
