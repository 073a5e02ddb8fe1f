#pragma once

#include <QWidget>

#include <array>

class QButtonGroup;
class QRadioButton;

namespace vellora::ui {

// The nine-cell position grid: one picture button per cell, laid out as on the page and coded
// top row 2, 6, 8; middle row 1, 3, 5; bottom row 0, 4, 7.
class PositionGrid : public QWidget {
    Q_OBJECT
  public:
    explicit PositionGrid(QWidget* parent = nullptr);

    // The checked cell, or -1 when none is.
    int position() const;
    // Checks a cell; a value outside 0..8 leaves none checked.
    void setPosition(int position);

    QRadioButton* cell(int position) const { return m_cells.at(position); }

  signals:
    void positionChosen(int position);

  private:
    QButtonGroup* m_group;
    std::array<QRadioButton*, 9> m_cells{};
};

}  // namespace vellora::ui
