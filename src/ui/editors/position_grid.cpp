/*
 * Lays out the nine position buttons as a 3×3 grid in one exclusive group whose ids are the stored
 * position codes. A cell's code therefore differs from its row and column (top left is 2, centre
 * is 3). position() reports the checked id, or −1 when none is checked. Only user clicks raise
 * positionChosen.
 */
#include "ui/editors/position_grid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "ui/editors/button_groups.h"
#include "ui/editors/editor_pictures.h"

namespace vellora::ui {

namespace {

struct Cell {
    int position;
    int row;
    int column;
    const char* name;
};

constexpr Cell kCells[] = {
    {2, 0, 0, "Top left"},    {6, 0, 1, "Top centre"},    {8, 0, 2, "Top right"},
    {1, 1, 0, "Middle left"}, {3, 1, 1, "Centre"},        {5, 1, 2, "Middle right"},
    {0, 2, 0, "Bottom left"}, {4, 2, 1, "Bottom centre"}, {7, 2, 2, "Bottom right"},
};

}  // namespace

PositionGrid::PositionGrid(QWidget* parent) : QWidget(parent), m_group(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const Cell& cell : kCells) {
        auto* button = new QRadioButton(this);
        // The icon name is built from the position code, not from the grid slot.
        button->setIcon(editorIcon(QStringLiteral("position-%1").arg(cell.position)));
        button->setIconSize(QSize(24, 24));
        button->setAccessibleName(tr(cell.name));
        button->setToolTip(tr(cell.name));
        m_group->addButton(button, cell.position);
        layout->addWidget(button, cell.row, cell.column);
        // m_cells is indexed by position code, 0 to 8.
        m_cells[cell.position] = button;
    }
    connect(m_group, &QButtonGroup::idClicked, this, &PositionGrid::positionChosen);
}

int PositionGrid::position() const {
    return m_group->checkedId();
}

void PositionGrid::setPosition(int position) {
    checkButton(m_group, position);
}

}  // namespace vellora::ui
