/*
 * Builds the nine radio buttons of the position grid from kCells, each with its picture,
 * translated name and code, in one exclusive button group keyed by the code. The group is the only
 * source of the checked state. position() reads its checked id, setPosition() goes through
 * checkButton(), and a click emits positionChosen with the code.
 */
#include "ui/controls/position_grid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QIcon>
#include <QRadioButton>

#include "ui/controls/button_groups.h"

namespace vellora::ui {

namespace {

// One grid cell: its code, its place in the grid, and its name marked for translation and looked
// up with tr() when the button is built.
struct Cell {
    int position;
    int row;
    int column;
    const char* name;
};

// Listed row by row. Each code picks both the icon file and the button's id.
constexpr Cell kCells[] = {
    {2, 0, 0, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Top left")},
    {6, 0, 1, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Top centre")},
    {8, 0, 2, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Top right")},
    {1, 1, 0, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Middle left")},
    {3, 1, 1, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Centre")},
    {5, 1, 2, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Middle right")},
    {0, 2, 0, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Bottom left")},
    {4, 2, 1, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Bottom centre")},
    {7, 2, 2, QT_TRANSLATE_NOOP("vellora::ui::PositionGrid", "Bottom right")},
};

}  // namespace

PositionGrid::PositionGrid(QWidget* parent) : QWidget(parent), m_group(new QButtonGroup(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const Cell& cell : kCells) {
        auto* button = new QRadioButton(this);
        // Code 6, for example, loads ":/shell/position-6.svg".
        button->setIcon(QIcon(QStringLiteral(":/shell/position-%1.svg").arg(cell.position)));
        button->setIconSize(QSize(24, 24));
        button->setAccessibleName(tr(cell.name));
        button->setToolTip(tr(cell.name));
        // The code is the group id, so checkedId() returns it directly, and -1 when nothing is
        // checked.
        m_group->addButton(button, cell.position);
        layout->addWidget(button, cell.row, cell.column);
        // m_cells is indexed by code, not by table order, so cell(6) is the top-centre button. The
        // nine codes 0..8 each appear once, so every slot is filled.
        m_cells[cell.position] = button;
    }
    // idClicked passes the clicked button's code straight on as the chosen position.
    connect(m_group, &QButtonGroup::idClicked, this, &PositionGrid::positionChosen);
}

int PositionGrid::position() const {
    return m_group->checkedId();
}

void PositionGrid::setPosition(int position) {
    checkButton(m_group, position);
}

}  // namespace vellora::ui
