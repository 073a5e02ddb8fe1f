/*
 * Declares the General page. It edits an STextWM record's font, size, colour, styles, layout,
 * tiling and placement through load and store, and it reports user edits through changed.
 */
#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace vellora::ui {

class ColourChooser;
class FontList;
class NumberSpin;
class PlacementSection;

// The text kind's "General" page: font, size, colour and style, layout, tiling and placement.
class TextGeneralPage : public QWidget {
    Q_OBJECT
  public:
    explicit TextGeneralPage(QWidget* parent = nullptr);

    void load(const STextWM& r);
    // Writes every field of the page, the lengths in points included.
    void store(STextWM& r) const;

    // Accessors expose the child controls so callers can reach them directly.
    FontList* fontList() const { return m_font; }
    QToolButton* refillButton() const { return m_refill; }
    QCheckBox* embedCheck() const { return m_embed; }
    NumberSpin* sizeSpin() const { return m_size; }
    ColourChooser* colour() const { return m_colour; }
    QComboBox* layoutList() const { return m_layout; }
    QCheckBox* tileCheck() const { return m_tile; }
    NumberSpin* offsetX() const { return m_offX; }
    NumberSpin* offsetY() const { return m_offY; }
    PlacementSection* placement() const { return m_placement; }

  signals:
    // Emitted for user edits only, never for the values load puts in.
    void changed();

  private:
    // Handlers for the font list and the size edit; applyEnabling is also run by load and by the
    // layout and tile handlers.
    void fontChosen();
    void sizeEdited();
    void applyEnabling();

    FontList* m_font;
    QToolButton* m_refill;
    QCheckBox* m_embed;
    NumberSpin* m_size;
    ColourChooser* m_colour;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QComboBox* m_layout;
    QCheckBox* m_background;
    QCheckBox* m_tile;
    // Kept so they are enabled and disabled together with their fields.
    QLabel* m_offXLabel;
    QLabel* m_offYLabel;
    NumberSpin* m_offX;
    NumberSpin* m_offY;
    PlacementSection* m_placement;
    QLabel* m_sizeLabel;
    // True only while load runs; it keeps changed from firing.
    bool m_loading = false;
};

}  // namespace vellora::ui
