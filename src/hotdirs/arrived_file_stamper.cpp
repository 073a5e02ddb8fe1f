/*
 * Runs the stamping engine on a single file as a one-document list: a record is read from the
 * path, page plans are built for it, and one DocumentStamper is reused for every password attempt.
 */
#include "hotdirs/arrived_file_stamper.h"

#include "documents/add_pdf_to_list.h"
#include "engine/document_stamper.h"
#include "engine/page_plan.h"

namespace vellora {

DocumentResult stampArrivedFile(PdfLibrary& library, RunControl& control,
                                const CWatermarkList& watermarks, const RunParameters& parameters,
                                const QString& path, const DocumentTargets& targets,
                                const QStringList& passwords) {
    std::optional<CPDFDocmentsData> record = unreadPdfRecord(path);
    if (!record) {
        DocumentResult r = documentResultFor(DocumentOutcome::LoadFailed, parameters.mode);
        r.detail = QStringLiteral("it is not a file");
        return r;
    }
    RunParameters p = parameters;
    p.recordsFromNamesOnly = true;
    CPDFDocmentsList one{*record};
    buildPagePlans(one, p.settings, watermarks);
    DocumentStamper stamper(library, p, watermarks, control);
    DocumentResult result = stamper.stamp(one.front(), targets, {});
    // Attempts go on only while the outcome is NeedsPassword. With passwords a and b, a refused
    // and b accepted returns b's success. An empty list leaves the first attempt's result.
    for (const QString& password : passwords) {
        if (result.outcome != DocumentOutcome::NeedsPassword) break;
        one.front().FilePassword = password;
        result = stamper.stamp(one.front(), targets, {});
    }
    return result;
}

}  // namespace vellora
