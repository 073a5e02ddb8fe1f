// The least work a text stamp on every page can cost with qpdf: one shared font and graphics
// state, one small new content stream per page, existing streams passed through untouched.
// It is the yardstick for vellora-cli's writer, not a product: page rotation and crop boxes are
// ignored and the text is placed on the media box.
//
//   text_stamp_floor [--plain] [--generate] [--raw] IN OUT
//     --plain     rewrite only, through the same writer set-up
//     --generate  pack the objects that are not streams into compressed object streams
//     --raw       leave the new content streams uncompressed
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

void addStamp(QPDF& pdf, QPDFPageObjectHelper& page, int number, QPDFObjectHandle& font,
              QPDFObjectHandle& state, QPDFObjectHandle& openQ) {
    QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    const double pi = std::acos(-1.0);
    const double c = std::cos(pi / 4), s = std::sin(pi / 4);
    const double x = (box.llx + box.urx) / 2 - 200 * c, y = (box.lly + box.ury) / 2 - 200 * s;
    char content[256];
    std::snprintf(content, sizeof content,
                  "Q q /VbGS gs BT /VbF 60 Tf 0 0 1 rg %.4f %.4f %.4f %.4f %.2f %.2f Tm "
                  "(CONFIDENTIAL %d) Tj ET Q\n",
                  c, s, -s, c, x, y, number);
    // The shared "q" in front and the "Q" that opens our stream keep the page's own graphics
    // state from leaking into the stamp, without a wrapper stream per page.
    page.addPageContents(openQ, true);
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, content), false);
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    for (const char* kind : {"/Font", "/ExtGState"}) {
        if (!resources.getKey(kind).isDictionary())
            resources.replaceKey(kind, QPDFObjectHandle::newDictionary());
    }
    resources.getKey("/Font").replaceKey("/VbF", font);
    resources.getKey("/ExtGState").replaceKey("/VbGS", state);
}

}  // namespace

int main(int argc, char** argv) {
    bool plain = false, generate = false, raw = false;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        plain |= std::strcmp(argv[arg], "--plain") == 0;
        generate |= std::strcmp(argv[arg], "--generate") == 0;
        raw |= std::strcmp(argv[arg], "--raw") == 0;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: text_stamp_floor [--plain] [--generate] [--raw] IN OUT\n");
        return 2;
    }
    const char* in = argv[argc - 2];
    const char* out = argv[argc - 1];
    try {
        QPDF pdf;
        pdf.processFile(in);
        if (!plain) {
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                        "/Encoding /WinAnsiEncoding >>"));
            QPDFObjectHandle state = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /ExtGState /ca 0.5 /CA 0.5 >>"));
            QPDFObjectHandle openQ = QPDFObjectHandle::newStream(&pdf, "q\n");
            int number = 0;
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
                addStamp(pdf, page, ++number, font, state, openQ);
            }
        }
        QPDFWriter writer(pdf, out);
        writer.setDecodeLevel(qpdf_dl_none);  // pass every existing stream through as it is
        writer.setCompressStreams(!raw);      // only streams without a filter: ours
        writer.setObjectStreamMode(generate ? qpdf_o_generate : qpdf_o_preserve);
        writer.write();
    } catch (std::exception& e) {
        std::fprintf(stderr, "text_stamp_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
