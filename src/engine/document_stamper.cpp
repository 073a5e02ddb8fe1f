/*
 * Stamps watermarks onto one loaded document, or removes them, and turns each step's outcome into
 * a DocumentResult. stamp() refuses files that are not regular and catches exceptions.
 * stampDocument() loads the file, optionally clears same-named watermarks, scales pages, then
 * prepares and draws the page plan. finishDocument() saves to a pending file, makes the backup,
 * commits the file or hands it on, and prints. The `failure` reference moves on as steps pass
 * (LoadFailed, SaveFailed, PrintFailed), so an exception reports the stage it struck.
 */
#include "engine/document_stamper.h"

#include "documents/regular_file_check.h"
#include "engine/page_plan.h"
#include "engine/page_scaling.h"
#include "engine/run_control.h"
#include "engine/run_texts.h"
#include "engine/watermark_drawing.h"
#include "pdflib/atomic_file.h"
#include "pdflib/pdf_error.h"
#include "pdflib/pdf_library.h"

namespace vellora {

namespace {

// Event callbacks are optional; an empty one is skipped.
void notify(const std::function<void(const QString&)>& f, const QString& text) {
    if (f) f(text);
}

// Modes that write over the original file; only in these is a failed backup fatal to the document.
bool overwritesOriginal(RunMode mode) {
    return mode == RunMode::Save || mode == RunMode::SaveAndPrint ||
           mode == RunMode::RemoveWatermarks;
}

}  // namespace

// Every outcome starts with the failed icon unless its case overrides it; remove mode switches the
// failure prefix and the success note. Stopped gets icon -1 and no note, and applyRunOutcome
// ignores Stopped results.
DocumentResult documentResultFor(DocumentOutcome outcome, RunMode mode) {
    const bool removing = mode == RunMode::RemoveWatermarks;
    const QString& failedPrefix = removing ? runtext::kRemoveFailedPrefix : runtext::kFailedPrefix;
    DocumentResult r;
    r.outcome = outcome;
    r.iconIndex = kIconFailed;
    switch (outcome) {
        case DocumentOutcome::Succeeded:
            r.note = removing ? runtext::kRemoved : runtext::kSucceeded;
            r.iconIndex = kIconProcessed;
            break;
        case DocumentOutcome::LoadFailed:
            r.note = failedPrefix + runtext::kCodeLoadFailed;
            break;
        case DocumentOutcome::NeedsPassword:
            r.note = failedPrefix + runtext::kCodeNeedsPassword;
            break;
        case DocumentOutcome::SaveFailed:
            r.note = failedPrefix + runtext::kCodeSaveFailed;
            break;
        case DocumentOutcome::PrintFailed:
            r.note = runtext::kPrintFailedPrefix + runtext::kCodePrintFailed;
            break;
        case DocumentOutcome::BackupFailed:
            r.note = runtext::kBackupFailed;
            break;
        case DocumentOutcome::Duplicate:
            r.iconIndex = kIconDocument;  // not a failure: the file is stamped as its first entry
            break;
        case DocumentOutcome::NothingToRemove:
            r.note = runtext::kNothingToRemove;
            r.iconIndex = kIconDocument;  // not a failure: the document stays as it was
            break;
        case DocumentOutcome::Stopped:
            r.iconIndex = -1;
            break;
    }
    return r;
}

DocumentStamper::DocumentStamper(PdfLibrary& library, const RunParameters& parameters,
                                 const CWatermarkList& watermarks, RunControl& control)
    : m_library(library), m_parameters(parameters), m_watermarks(watermarks), m_control(control) {}

bool DocumentStamper::backUp(const CPDFDocmentsData& record, const DocumentTargets& targets,
                             QString& problem) {
    // When no backup is asked for, this succeeds and leaves `problem` untouched.
    if (!targets.backUp) return true;
    if (targets.backupPath.isEmpty()) {
        problem = QStringLiteral("no backup copy: no backup folder is chosen");
        return false;
    }
    QString error;
    if (copyToNewFile(record.FilePath, targets.backupPath, error)) return true;
    problem = QStringLiteral("no backup copy: %1").arg(error);
    return false;
}

// Caches per path the page count of a file that links point to, so each target is analysed once
// per stamper; a file that cannot be analysed is cached as 0 and never retried, and a negative
// reply is clamped to 0.
int DocumentStamper::linkTargetPageCount(const QString& path) {
    auto found = m_linkTargetPageCounts.constFind(path);
    if (found != m_linkTargetPageCounts.constEnd()) return found.value();
    int count = 0;
    const int analysis = m_library.AnalyseFile(path, m_parameters.linkTargetPassword);
    if (analysis > 0) {
        count = std::max(0, m_library.GetAnalysisInfo(analysis, 9).toInt());
        m_library.DeleteAnalysis(analysis);
    }
    m_linkTargetPageCounts.insert(path, count);
    return count;
}

bool DocumentStamper::printDocument(int pageCount, QString& detail) {
    int first = m_parameters.firstPage;
    int last = m_parameters.lastPage;
    // -1 for both ends means the whole document. A last page beyond the document is cut to its
    // end: first 3 and last 10 on 6 pages print 3 to 6.
    if (first == -1 && last == -1) {
        first = 1;
        last = pageCount;
    }
    if (last > pageCount) last = pageCount;
    // A range that lies beyond the document prints nothing: that is a failure, not a success.
    if (first < 1 || last < first) {
        detail = QStringLiteral("print range lies outside the document's %1 pages").arg(pageCount);
        return false;
    }
    bool printed = false;
    // printed becomes true when any single print call succeeds; detail keeps the error of the
    // latest failed call.
    auto printRange = [&](int from, int to) {
        m_library.PrintOptions(0, 0, QStringLiteral("PDF-Printing"));
        if (m_library.PrintDocument(m_parameters.printer, from, to, 0) == 1) {
            printed = true;
        } else {
            detail = m_library.LastRenderError();
        }
    };
    // A copy count below 1 still prints once. A collated copy sends the range in one call;
    // otherwise each page goes alone, so 2 uncollated copies of pages 1 to 3 make six calls.
    for (int copy = 0; copy < std::max(1, m_parameters.copies); ++copy) {
        if (m_parameters.collate) {
            printRange(first, last);
        } else {
            for (int page = first; page <= last; ++page) printRange(page, page);
        }
    }
    return printed;
}

DocumentResult DocumentStamper::stamp(const CPDFDocmentsData& record,
                                      const DocumentTargets& targets, const DocumentEvents& events,
                                      PendingFile* written) {
    DocumentOutcome failure = DocumentOutcome::LoadFailed;
    // A list entry naming a FIFO, a device or a folder is never opened nor copied: either could
    // hang the run or fill the disk.
    QString reason = notRegularFileReason(record.FilePath);
    if (!reason.isEmpty()) {
        DocumentResult r = resultFor(failure);
        r.detail = reason;
        return r;
    }
    try {
        return stampDocument(record, targets, events, failure, written);
    } catch (const std::exception& e) {
        // The exception text becomes the detail, and `failure` holds the stage reached, so a throw
        // after loading reports a save failure.
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        reason = QStringLiteral("unexpected failure");
    }
    // Nothing of this document is kept: the next one starts with an empty library.
    while (m_library.DocumentCount() > 0 &&
           m_library.RemoveDocument(m_library.SelectedDocument()) == 1) {
    }
    DocumentResult r = resultFor(failure);
    r.detail = reason;
    return r;
}

DocumentResult DocumentStamper::stampDocument(const CPDFDocmentsData& record,
                                              const DocumentTargets& targets,
                                              const DocumentEvents& events,
                                              DocumentOutcome& failure, PendingFile* written) {
    // Returns the Stopped result and removes the document only once it has been loaded (id above
    // 0).
    auto stopped = [&](int documentId) {
        if (documentId > 0) m_library.RemoveDocument(documentId);
        return documentResultFor(DocumentOutcome::Stopped);
    };
    const bool removing = m_parameters.mode == RunMode::RemoveWatermarks;
    notify(events.caption, removing ? runtext::kCaptionRemoving : runtext::kCaptionPreparing);
    notify(events.status,
           (removing ? runtext::kStatusRemovingPrefix : runtext::kStatusPreparingPrefix) +
               record.FileName);
    if (!m_control.checkpoint()) return stopped(0);

    // A password equal to kLockedPasswordMarker is passed as empty, never as the marker text.
    m_library.SetAdvancePassword(
        record.FilePassword == kLockedPasswordMarker ? QString() : record.FilePassword);
    const int loaded = m_library.LoadFromFile(record.FilePath);
    // A record still locked (FileIsLock 0) is refused even when its file loaded. A load failure
    // counts as a password problem only for records built from names alone, whose error says a
    // password is needed.
    if (loaded != 1 || record.FileIsLock == 0) {
        const bool needsPassword =
            record.FileIsLock == 0 ||
            (m_parameters.recordsFromNamesOnly &&
             pdfErrorFromCode(m_library.LastErrorCode()) == PdfError::PasswordNeeded);
        DocumentResult r =
            resultFor(needsPassword ? DocumentOutcome::NeedsPassword : DocumentOutcome::LoadFailed);
        r.detail = loaded == 1 ? QStringLiteral("needs a password") : m_library.LastErrorText();
        // Only a successful load left a document to remove.
        if (loaded == 1) m_library.RemoveDocument(m_library.SelectedDocument());
        return r;
    }
    const int documentId = m_library.SelectedDocument();
    // From here on, an exception is reported as a save failure.
    failure = DocumentOutcome::SaveFailed;
    notify(events.status, runtext::kStatusLoaded);
    QStringList warnings;
    if (removing) return removeFromDocument(record, targets, events, documentId, written);
    // With replaceSameName, watermarks named like the ticked ones are removed first; a negative
    // count is an error and ends the document as a save failure.
    if (m_parameters.replaceSameName && m_library.RemoveWatermarks(stampedNames()) < 0) {
        DocumentResult r = resultFor(DocumentOutcome::SaveFailed);
        r.detail = m_library.LastErrorText();
        m_library.RemoveDocument(documentId);
        return r;
    }
    notify(events.status, runtext::kStatusPreparingPrefix + record.FileName);
    const int loadedPageCount = m_library.PageCount();
    // The list took the page count from what the file declares, or has none yet; the loaded page
    // tree is the truth, and a plan for another count would stamp the wrong pages ("last page",
    // odd/even).
    CPDFDocmentsData corrected;
    // The record is used as it is when its count matches; otherwise a copy gets the loaded count
    // and a freshly built plan, so a record saying 5 pages for a 7-page file is planned for 7.
    const CPDFDocmentsData& doc = loadedPageCount == record.FilePageCount ? record : corrected;
    if (&doc == &corrected) {
        corrected = record;
        corrected.FilePageCount = loadedPageCount;
        corrected.PageWatermarks =
            buildPagePlan(loadedPageCount, m_parameters.settings, m_watermarks);
    }
    const QList<STWatermarkListOnPage>& plan = doc.PageWatermarks;
    const int entries = static_cast<int>(plan.size());

    const SSetting& s = m_parameters.settings;
    // Scaling goes through the plan's entries one by one, with a stop checkpoint before each and
    // progress after it.
    if (scalesPages(s)) {
        for (int i = 0; i < entries; ++i) {
            if (!m_control.checkpoint()) return stopped(documentId);
            scalePage(m_library, plan.at(i).PageNumber, s.SetGlPageSc, s.SetGlPos);
            if (events.progress) events.progress(i, entries);
        }
    }

    notify(events.status, runtext::kStatusPreparingPrefix + record.FileName);
    // The drawing asks the run control at its steps and gets link target page counts through the
    // stamper's cache.
    WatermarkDrawing drawing(
        m_library, m_watermarks, [this] { return m_control.checkpoint(); },
        [this](const QString& path) { return linkTargetPageCount(path); });
    // Information fields 1 to 4 of the loaded document feed the text macros, together with the
    // file name.
    const TextMacroInputs inputs{m_library.GetInformation(1), m_library.GetInformation(2),
                                 m_library.GetInformation(3), m_library.GetInformation(4),
                                 record.FileName};
    // A valid time in the parameters wins over the clock, so every document of the run can share
    // one timestamp.
    const QDateTime now =
        m_parameters.now.isValid() ? m_parameters.now : QDateTime::currentDateTime();
    if (!drawing.prepare(plan, inputs, now)) return stopped(documentId);
    // Watermarks the preparation left out are kept here and attached to the result at the end.
    const QList<LeftOutWatermark> leftOut = drawing.leftOut();

    notify(events.caption, runtext::kCaptionAdding);
    if (events.progress) events.progress(0, entries);
    WatermarkDrawing::Events drawingEvents;
    drawingEvents.pageStarted = [&](int, int n) {
        notify(events.status, runtext::addingStatus(record.FileName, n, entries));
    };
    drawingEvents.watermarkDrawn = [&](int i) {
        if (events.progress) events.progress(i + 1, entries);
    };
    // Drawn against doc.FilePageCount, the loaded count, not the record's.
    if (!drawing.drawPlan(plan, doc.FilePageCount, drawingEvents)) return stopped(documentId);

    // Pages the drawing added beyond the loaded count are deleted, so the saved file keeps the
    // page count it was loaded with.
    if (m_library.PageCount() > loadedPageCount) {
        m_library.DeletePages(loadedPageCount + 1, m_library.PageCount() - loadedPageCount);
    }
    m_library.SetInformation(6, runtext::kProducer);
    m_library.SetInformation(5, runtext::kProducer);
    // A withdrawn PDF/A claim becomes a warning, not a failure.
    if (m_library.WithdrawPdfaClaim() == 1) warnings.append(runtext::kPdfaClaimWithdrawn);
    m_library.SetOpenActionDestinationFull(1, 100, 2, 0, 0, 0, 0);

    if (!m_control.checkpoint()) return stopped(documentId);
    DocumentResult result =
        finishDocument(record, targets, documentId, loadedPageCount, failure, written);
    result.leftOut = leftOut;
    // Warnings from stamping come before those of finishDocument.
    result.warnings = warnings + result.warnings;
    return result;
}

DocumentResult DocumentStamper::removeFromDocument(const CPDFDocmentsData& record,
                                                   const DocumentTargets& targets,
                                                   const DocumentEvents& events, int documentId,
                                                   PendingFile* written) {
    notify(events.caption, runtext::kCaptionRemoving);
    // The count removed decides the outcome: 0 is NothingToRemove, a negative count is a save
    // failure with the library's error, and a positive count goes on to save.
    const int removed = m_library.RemoveWatermarks(m_parameters.removeOnly);
    if (removed <= 0) {
        DocumentResult r = resultFor(removed == 0 ? DocumentOutcome::NothingToRemove
                                                  : DocumentOutcome::SaveFailed);
        if (removed < 0) r.detail = m_library.LastErrorText();
        r.pages = m_library.PageCount();
        m_library.RemoveDocument(documentId);
        return r;
    }
    if (!m_control.checkpoint()) {
        m_library.RemoveDocument(documentId);
        return resultFor(DocumentOutcome::Stopped);
    }
    // finishDocument moves its own copy of the stage; stamp() keeps SaveFailed, which was set
    // before the removal began.
    DocumentOutcome failure = DocumentOutcome::SaveFailed;
    return finishDocument(record, targets, documentId, m_library.PageCount(), failure, written);
}

// Names of the ticked watermarks, in list order, used to clear their earlier stamps before
// stamping again.
QStringList DocumentStamper::stampedNames() const {
    QStringList names;
    for (const CWatermarkData& w : m_watermarks) {
        if (w.WMOnCheck) names.append(w.WMName);
    }
    return names;
}

DocumentResult DocumentStamper::finishDocument(const CPDFDocmentsData& record,
                                               const DocumentTargets& targets, int documentId,
                                               int pageCount, DocumentOutcome& failure,
                                               PendingFile* written) {
    // A protected document stays protected exactly as it was.
    if (m_library.IsEncrypted()) m_library.KeepOriginalProtection();
    // The save may break signatures only when the run allows it.
    m_library.AllowBreakingSignatures(m_parameters.breakSignatures ? 1 : 0);
    QStringList warnings;
    bool saved = false;
    bool printed = true;
    QString detail;
    PendingFile output;
    const bool saving = m_parameters.mode != RunMode::Print;
    // Print mode never saves. A save mode with no output path fails with that detail and attempts
    // no backup.
    if (saving && targets.outputPath.isEmpty()) {
        detail = QStringLiteral("no file name to save as");
    } else if (saving) {
        // Written and read back before anything else happens to the document's files.
        output = m_library.SaveToPendingFile(targets.outputPath);
        saved = output.isPending();
        if (!saved) detail = m_library.LastErrorText();
    }
    // The backup is made only now, once there is something to put in the original's place: a
    // document that does not open or does not save leaves no copy behind.
    QString backupProblem;
    // In print mode the backup is still due, since no save is awaited.
    const bool backupDue = saved || !saving;
    const bool backedUp = backupDue && backUp(record, targets, backupProblem);
    if (backupDue && !backedUp) {
        // The original is never overwritten without the copy that was asked for.
        if (overwritesOriginal(m_parameters.mode)) {
            m_library.RemoveDocument(documentId);
            DocumentResult r = resultFor(DocumentOutcome::BackupFailed);
            r.detail = backupProblem;
            r.pages = pageCount;
            return r;
        }
        // Where the original is not overwritten, a failed backup is only a warning.
        warnings.append(backupProblem);
    }
    // With no `written` slot the pending file is committed here; with one, the file moves to the
    // caller, which commits it later.
    if (saved && written == nullptr && !commitNow(output, detail)) saved = false;
    if (saved && written != nullptr) *written = std::move(output);
    if (m_parameters.mode == RunMode::Print || m_parameters.mode == RunMode::SaveAndPrint) {
        failure = DocumentOutcome::PrintFailed;
        // A print error replaces any earlier detail.
        printed = printDocument(pageCount, detail);
    }
    // Print mode counts as saved, so only printing decides its outcome.
    if (m_parameters.mode == RunMode::Print) saved = true;
    m_library.RemoveDocument(documentId);

    DocumentOutcome outcome = DocumentOutcome::Succeeded;
    // A print failure outranks a save failure: a save-and-print run that fails both reports
    // PrintFailed.
    if (!printed) {
        outcome = DocumentOutcome::PrintFailed;
    } else if (!saved) {
        outcome = DocumentOutcome::SaveFailed;
    }
    DocumentResult result = resultFor(outcome);
    result.detail = detail;
    // An output path is reported only for a file actually saved, never in print mode; a backup
    // path only when one was asked for and made.
    if (saved && m_parameters.mode != RunMode::Print) result.outputPath = targets.outputPath;
    if (backedUp && targets.backUp) result.backupPath = targets.backupPath;
    result.warnings = warnings;
    result.pages = pageCount;
    return result;
}

}  // namespace vellora
