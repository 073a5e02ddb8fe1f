#include "pdf_test_fixtures.h"

#include <QFile>
#include <QGuiApplication>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <string>

namespace vellora::test {

void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "vellora_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroyed among the other statics at exit, it would outlive
    // the Qt objects it still refers to.
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

bool writeFixturePdf(const QString& path, const std::vector<FixturePage>& pages) {
    try {
        QPDF pdf;
        pdf.emptyPDF();
        for (const FixturePage& spec : pages) {
            using H = QPDFObjectHandle;
            H page = H::newDictionary();
            page.replaceKey("/Type", H::newName("/Page"));
            page.replaceKey("/MediaBox", H::newFromRectangle(H::Rectangle(
                                             spec.originX, spec.originY, spec.originX + spec.width,
                                             spec.originY + spec.height)));
            if (spec.rotate != 0) page.replaceKey("/Rotate", H::newInteger(spec.rotate));
            page.replaceKey("/Resources", H::newDictionary());
            std::string content;
            if (spec.background) {
                const QColor& c = *spec.background;
                content = std::to_string(c.redF()) + " " + std::to_string(c.greenF()) + " " +
                          std::to_string(c.blueF()) + " rg " + std::to_string(spec.originX) + " " +
                          std::to_string(spec.originY) + " " + std::to_string(spec.width) + " " +
                          std::to_string(spec.height) + " re f\n";
            }
            content += spec.content + "\n";
            // A graphics state left changed at the end, as real producers sometimes do: stamps
            // must not inherit it.
            content += "0 1 0 rg 0 1 0 RG 7 w\n";
            page.replaceKey("/Contents", pdf.newStream(content));
            pdf.addPage(pdf.makeIndirectObject(page), false);
        }
        const QByteArray fileName = QFile::encodeName(path);  // qpdf keeps the pointer
        QPDFWriter writer(pdf, fileName.constData());
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vellora::test
