#pragma once

#include <QColor>
#include <QWidget>

class QToolButton;

namespace vellora::ui {

// Colours are kept as 0x00BBGGRR integers.
QColor colourFromRef(int colourRef);
int refFromColour(const QColor& colour);

// A rectangle painted in one colour, with no text; the editors change it only through a picker.
class ColourSwatch : public QWidget {
    Q_OBJECT
  public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    int colourRef() const { return m_colour; }
    void setColourRef(int colourRef);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_colour = 0xFF0000;
};

// A swatch and its picker button: the button opens the colour dialog preset to the swatch's
// colour, and OK there sets the swatch and reports the colour.
class ColourChooser : public QWidget {
    Q_OBJECT
  public:
    explicit ColourChooser(QWidget* parent = nullptr);

    ColourSwatch* swatch() const { return m_swatch; }
    QToolButton* pickButton() const { return m_pick; }

    int colourRef() const { return m_swatch->colourRef(); }
    void setColourRef(int colourRef) { m_swatch->setColourRef(colourRef); }

    // Names the swatch and the button after the field's label.
    void setFieldName(const QString& name);
    // Enables or disables the picker; the swatch only follows so its colour still shows.
    void setPickerEnabled(bool enabled);

  signals:
    void colourChosen(int colourRef);

  private:
    void pick();

    ColourSwatch* m_swatch;
    QToolButton* m_pick;
};

}  // namespace vellora::ui
