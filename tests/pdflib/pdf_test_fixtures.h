#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vellora::test {

// One page of a fixture document, written with qpdf directly (not with the code under test).
struct FixturePage {
    FixturePage(double w = 400, double h = 300, int rot = 0, double x = 0, double y = 0,
                std::optional<QColor> fill = std::nullopt)
        : width(w), height(h), rotate(rot), originX(x), originY(y), background(fill) {}

    double width = 400;
    double height = 300;
    int rotate = 0;
    double originX = 0;  // MediaBox lower-left corner
    double originY = 0;
    std::optional<QColor> background;  // opaque fill over the whole page
    std::string content;               // more operators, in default user space
};

// Qt PDF needs a Gui application; makes one for the whole test program when there is none.
void ensureGuiApplication();

// Writes a small PDF with the given pages; returns false when it cannot.
bool writeFixturePdf(const QString& path, const std::vector<FixturePage>& pages);

}  // namespace vellora::test
