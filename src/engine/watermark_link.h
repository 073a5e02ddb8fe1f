#pragma once

#include <QString>

#include <optional>

#include "rules/placement_box.h"

namespace vellora {

class StampContext;

// The link fields that text, image and shape watermarks share.
struct LinkFields {
    int AppLink = 0;
    int LinkSel = 0;
    QString LinkWeb;
    int LinkPage = 1;
    int LinkPageCBSel = -1;
    QString LinkPDFPath;
    int LinkOtherPage = 0;
    int LinkBorder = 0;
};

template <class Record>
LinkFields linkFieldsOf(const Record& r) {
    return {r.AppLink,       r.LinkSel,     r.LinkWeb,       r.LinkPage,
            r.LinkPageCBSel, r.LinkPDFPath, r.LinkOtherPage, r.LinkBorder};
}

// The link box cut to the page, or nothing when no part of it can be on the page.
std::optional<PlacementBox> clipLinkBox(PlacementBox box, const PageSize& page);
// Target page of a link into the same document, drawn on `page` of `pageCount` pages.
int samePdfLinkTarget(const LinkFields& link, int page, int pageCount);
// Target page in another PDF of `otherPageCount` pages (0 when its count is unknown).
int otherPdfLinkTarget(int linkOtherPage, int otherPageCount);

// Adds the watermark's link over `box` on page n. otherPageCount is the page count of the
// link's target file (kind 2 links).
void addWatermarkLink(StampContext& context, const LinkFields& link, const PlacementBox& box,
                      int page, int otherPageCount);

}  // namespace vellora
