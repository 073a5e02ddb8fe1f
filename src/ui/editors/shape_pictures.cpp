/*
 * Draws the small pictures and screen-reader names for the shape editor's fill-mode, line-width
 * and dash lists. Each picture goes through drawn, which runs one painting lambda on a transparent
 * pixmap at device pixel ratios 1 and 2, so the icon has a sharp form for high-density screens.
 * The painting coordinates are in logical pixels within kShapePictureSize.
 */
#include "ui/editors/shape_pictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <functional>

namespace vellora::ui {

namespace {

// The single colour used for the outlines, text and lines of every picture; the blue fill of mode
// 0 is separate.
const QColor kSlate(0x5F, 0x6B, 0x7A);

// One picture drawn at both scales by the same painting code.
QIcon drawn(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (qreal scale : {1.0, 2.0}) {
        // At scale 2 this is a 110×32 pixmap, but with ratio 2 the painter still addresses it as
        // 55×16.
        QPixmap pixmap(kShapePictureSize * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// In Qt, dash and gap lengths are in units of pen width, so with dashPicture's 2-pixel pen, {6, 3}
// draws 12-pixel dashes with 6-pixel gaps. Pattern 0 and unknown values get an empty pattern.
QVector<qreal> dashPattern(int pattern) {
    switch (pattern) {
        case 1:
            return {2, 2};
        case 2:
            return {6, 3};
        case 3:
            return {6, 2, 1, 2};
        case 4:
            return {6, 2, 1, 2, 1, 2};
        default:
            return {};
    }
}

}  // namespace

QIcon fillModePicture(int mode) {
    return drawn([mode](QPainter& p) {
        const QRectF box(14.5, 2.5, 26, 11);
        p.setPen(QPen(kSlate, 1.5));
        p.setBrush(mode == 0 ? QBrush(QColor(0x2F, 0x6F, 0xB3)) : QBrush(Qt::NoBrush));
        p.drawRect(box);
    });
}

QIcon lineWidthPicture(int width) {
    return drawn([width](QPainter& p) {
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        p.setPen(kSlate);
        p.drawText(QRectF(0, 0, 22, 16), Qt::AlignVCenter | Qt::AlignLeft,
                   QCoreApplication::translate("ShapePictures", "%1px").arg(width));
        // The bar is centred on y 8, the middle of the 16-pixel picture: width 4 spans y 6 to 10,
        // and width 12 spans y 2 to 14.
        p.fillRect(QRectF(23, 8 - width / 2.0, 31, width), kSlate);
    });
}

QIcon dashPicture(int pattern) {
    return drawn([pattern](QPainter& p) {
        QPen pen(kSlate, 2, Qt::SolidLine, Qt::FlatCap);
        // Pattern 0 keeps the pen's solid line, and so does any negative value.
        if (pattern > 0) pen.setDashPattern(dashPattern(pattern));
        p.setPen(pen);
        p.drawLine(QPointF(2, 8), QPointF(53, 8));
    });
}

QString fillModeName(int mode) {
    return mode == 0 ? QCoreApplication::translate("ShapePictures", "Filled")
                     : QCoreApplication::translate("ShapePictures", "Outline only");
}

QString dashName(int pattern) {
    static const char* names[] = {QT_TRANSLATE_NOOP("ShapePictures", "Solid"),
                                  QT_TRANSLATE_NOOP("ShapePictures", "Short dashes"),
                                  QT_TRANSLATE_NOOP("ShapePictures", "Long dashes"),
                                  QT_TRANSLATE_NOOP("ShapePictures", "Dash dot"),
                                  QT_TRANSLATE_NOOP("ShapePictures", "Dash dot dot")};
    // Values outside 0–4 get an empty name instead of indexing past the array.
    return pattern >= 0 && pattern < 5
               ? QCoreApplication::translate("ShapePictures", names[pattern])
               : QString();
}

}  // namespace vellora::ui
