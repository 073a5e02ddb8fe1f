#pragma once

#include <QList>

#include "documents/pdf_documents_data.h"
#include "model/settings_record.h"
#include "model/watermark_data.h"

namespace vellora {

// The page plan of a document of `pageCount` pages: one entry per page of the global selection of
// the settings, ascending, each listing in list order the ticked watermarks whose own selection
// also holds that page. Entries may stay without watermarks. A page count below 1 gives no entries;
// so does a ticked entry without a settings record.
QList<STWatermarkListOnPage> buildPagePlan(int pageCount, const SSetting& settings,
                                           const CWatermarkList& watermarks);

// Rebuilds the page plan of every document from the page count recorded when it was added.
void buildPagePlans(CPDFDocmentsList& documents, const SSetting& settings,
                    const CWatermarkList& watermarks);

}  // namespace vellora
