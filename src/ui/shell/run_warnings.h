#pragma once

#include <QString>

#include <vector>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"

namespace vellora::ui {

// What the user should know after a run although the documents' outcomes stand: the watermarks
// documents went without (a picture or source PDF that cannot be read) and other warnings (a
// backup that could not be made). A watermark missed for the same reason by many documents
// makes one line naming the first few of them; the text is empty when there is nothing to say.
// Its heading follows the run's mode.
QString runWarningsText(const CPDFDocmentsList& documents,
                        const std::vector<DocumentResult>& results, RunMode mode = RunMode::Save);

}  // namespace vellora::ui
