#pragma once

#include "page_geometry.h"
#include "watermark_mark.h"

#include <QImage>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>

namespace vellora {

// Where a link leads.
struct LinkTarget {
    enum class Kind { Web, Page, File };
    Kind kind = Kind::Web;
    QString address;            // web address or file path
    QPDFObjectHandle page;      // Page: the target page of this document
    int pageNumber = 1;         // File: page of the other document, from 1
    std::optional<double> top;  // y in default user space at the top of the view
    bool newWindow = false;
};

struct LinkBorder {
    bool visible = false;
    double red = 0, green = 0, blue = 1;
};

// Adds a link annotation over the box (left, top, width, height in the page's shown
// coordinates) of `page`, whose shown geometry is `shown`; named after `mark` when it is set.
void addLinkAnnotation(QPDF& pdf, QPDFObjectHandle page, const ShownPage& shown, double left,
                       double top, double width, double height, const LinkTarget& target,
                       const LinkBorder& border, const WatermarkMark& mark);

// Draws the visible borders of the page's link annotations onto `picture`, the whole page as shown,
// as readers draw them: a line of the border's width and colour along the edges of the link's
// rectangle. Qt PDF leaves link borders out.
void paintLinkBorders(QImage& picture, QPDFObjectHandle page);

}  // namespace vellora
