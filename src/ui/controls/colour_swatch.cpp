/*
 * Converts between QColor and 0x00BBGGRR integers, and builds a colour field on them. The swatch
 * paints the stored integer's colour. The chooser pairs the swatch with a button that opens the
 * colour dialog and writes the chosen colour back. The chooser keeps no colour of its own and
 * reads and writes the swatch's.
 */
#include "ui/controls/colour_swatch.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "ui/controls/editor_pictures.h"

namespace vellora::ui {

QColor colourFromRef(int colourRef) {
    // Red is the low byte: 0x0000FF gives pure red and 0xFF0000 gives pure blue.
    return QColor(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

int refFromColour(const QColor& colour) {
    // The inverse of colourFromRef; alpha is dropped, so the result never exceeds 0xFFFFFF.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ColourSwatch::setColourRef(int colourRef) {
    // Bits above the low 24 are dropped, so the stored value matches what refFromColour gives.
    m_colour = colourRef & 0xFFFFFF;
    // The #rrggbb name serves as the accessible description, since the swatch shows no text.
    setAccessibleDescription(colourFromRef(m_colour).name());
    update();
}

QSize ColourSwatch::sizeHint() const {
    // The swatch is one text line plus 8 pixels high and twice that wide.
    const int h = fontMetrics().height() + 8;
    return {h * 2, h};
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourFromRef(m_colour));
    painter.setPen(palette().color(QPalette::Mid));
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

ColourChooser::ColourChooser(QWidget* parent)
    : QWidget(parent), m_swatch(new ColourSwatch(this)), m_pick(new QToolButton(this)) {
    // Disabled, the swatch takes no input, but paintEvent still fills it with its colour.
    m_swatch->setEnabled(false);
    m_pick->setIcon(editorIcon(QStringLiteral("choose-colour")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_swatch, 1);
    row->addWidget(m_pick);
    connect(m_pick, &QToolButton::clicked, this, &ColourChooser::pick);
}

void ColourChooser::setFieldName(const QString& name) {
    m_swatch->setAccessibleName(name);
    m_pick->setAccessibleName(tr("Choose %1").arg(name));
    m_pick->setToolTip(tr("Choose %1").arg(name));
}

void ColourChooser::setPickerEnabled(bool enabled) {
    m_pick->setEnabled(enabled);
}

void ColourChooser::pick() {
    const QColor chosen = QColorDialog::getColor(colourFromRef(colourRef()), window(), QString());
    // A cancelled dialog returns an invalid colour; the swatch stays as it was and no signal is
    // emitted.
    if (!chosen.isValid()) return;
    setColourRef(refFromColour(chosen));
    emit colourChosen(colourRef());
}

}  // namespace vellora::ui
