#include "cli/run_selection.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <map>

#include "cli/parallel_for.h"
#include "cli/result_file_list.h"
#include "documents/page_count_worker.h"
#include "engine/run_results_file.h"
#include "engine/run_targets.h"
#include "engine/shard_plan.h"
#include "pdflib/pdf_library.h"

namespace vellora::cli {

namespace {

// The folder as the disk knows it where it exists (links resolved), else its clean absolute path.
QString realFolder(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool liesIn(const QString& folder, const QString& searched, bool recursive) {
    return folder == searched ||
           (recursive &&
            folder.startsWith(searched.endsWith(QLatin1Char('/')) ? searched
                                                                  : searched + QLatin1Char('/')));
}

// The folders the run puts new PDF files into that a folder search would find.
QStringList foldersWrittenTo(const RunParameters& parameters) {
    QStringList folders;
    if (!parameters.saveAsFolder.isEmpty()) folders << parameters.saveAsFolder;
    if (!parameters.saveAsPath.isEmpty()) folders << QFileInfo(parameters.saveAsPath).path();
    const QString backupFolder = backupFolderOf(parameters.settings);
    if (!backupFolder.isEmpty()) folders << backupFolder;
    return folders;
}

// The pages of the document as the run will load it: its page tree walked.
int loadedPageCount(const CPDFDocmentsData& d) {
    if (d.FileIsLock == 0) return -1;
    PdfLibrary library;
    library.SetAdvancePassword(d.FilePassword == kLockedPasswordMarker ? QString()
                                                                       : d.FilePassword);
    return library.LoadFromFile(d.FilePath) == 1 ? library.PageCount() : -1;
}

// The counts the slices are balanced by. Where the originals are not written, what each file
// declares (or the record knows already), which is cheap to read. A run that saves in place
// corrects a count a file declares wrongly, so a shard counting after another has stamped would
// slice the list otherwise: there the page tree the run itself finds is counted.
std::vector<int> pageCountsOf(const CPDFDocmentsList& documents, bool inPlace, int jobs) {
    std::vector<int> counts(documents.size(), -1);
    parallelFor(int(documents.size()), jobs, [&](int i) {
        const CPDFDocmentsData& d = documents.at(i);
        if (inPlace) {
            counts[i] = loadedPageCount(d);
        } else {
            counts[i] = d.FilePageCount >= 0 ? d.FilePageCount : readPageCount(d);
        }
    });
    return counts;
}

// The slices of the plan file of --shard-plan; where there is none yet, those this shard works
// out, kept there for the others, unless another shard wrote its plan first.
std::optional<std::vector<int>> plannedShards(const BatchOptions& options,
                                              const CPDFDocmentsList& documents, bool inPlace,
                                              int shardCount, QString& error) {
    QStringList paths;
    for (const CPDFDocmentsData& d : documents) paths.append(d.FilePath);
    if (!QFileInfo::exists(options.shardPlan)) {
        const std::vector<int> shardOf =
            shardOfEachDocument(pageCountsOf(documents, inPlace, options.jobs), shardCount);
        bool existed = false;
        if (!writeShardPlan(options.shardPlan, paths, shardOf, shardCount, existed, error))
            return std::nullopt;
        if (!existed) return shardOf;
    }
    return readShardPlan(options.shardPlan, paths, shardCount, error);
}

}  // namespace

std::optional<RunShard> shardOfOptions(const BatchOptions& options, QString& error) {
    if (options.shard.isEmpty()) return RunShard{0, 1};
    if (options.shard == QLatin1String("auto")) {
        return runShardFromEnvironment(QProcessEnvironment::systemEnvironment(), options.shardCount,
                                       error);
    }
    return parseRunShard(options.shard, error);
}

bool checkShardedSearch(const BatchOptions& options, const QStringList& searched,
                        const RunParameters& parameters, QString& error) {
    for (const QString& path : searched) {
        if (!QFileInfo(path).isDir()) continue;
        const QString folder = realFolder(path);
        if (options.includeBackups && parameters.settings.SetGlblBkFile != 0 &&
            parameters.settings.SetGlBkRadio == 0) {
            error = QStringLiteral(
                        "--include-backups takes the backups that shards make beside the files "
                        "of %1 as documents of shards started later: leave it out, or make no "
                        "backups")
                        .arg(path);
            return false;
        }
        for (const QString& written : foldersWrittenTo(parameters)) {
            if (!liesIn(realFolder(written), folder, options.recursive)) continue;
            error = QStringLiteral(
                        "%1 lies in the searched folder %2: shards started later would take the "
                        "files that earlier ones write there as documents; choose a folder "
                        "outside it")
                        .arg(written, path);
            return false;
        }
    }
    return true;
}

bool selectDocuments(const BatchOptions& options, const RunShard& shard,
                     const CPDFDocmentsList& documents, bool inPlace, RunSelection& selection,
                     int& unreadLines, QString& error) {
    const int count = int(documents.size());
    selection = RunSelection();
    selection.chosen.assign(count, true);
    if (shard.count > 1) {
        const std::optional<std::vector<int>> shardOf =
            options.shardPlan.isEmpty()
                ? shardOfEachDocument(pageCountsOf(documents, inPlace, options.jobs), shard.count)
                : plannedShards(options, documents, inPlace, shard.count, error);
        if (!shardOf) return false;
        for (int i = 0; i < count; ++i) selection.chosen[i] = (*shardOf)[i] == shard.index;
    }
    std::map<QString, ResultRecord> done;
    if (!options.skipDone.isEmpty()) {
        QStringList files;
        if (!resultFilesOf(options.skipDone, files, error)) return false;
        if (!readLastResults(files, done, unreadLines, error)) return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!selection.chosen[i]) continue;
        ++selection.inShard;
        const auto found = done.find(documents.at(i).FilePath);
        if (found != done.end() && found->second.outcome == DocumentOutcome::Succeeded) {
            selection.chosen[i] = false;
            continue;
        }
        ++selection.count;
    }
    return true;
}

}  // namespace vellora::cli
