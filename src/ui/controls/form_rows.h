#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace vellora::ui {

// Rows of "Label: field [something after it]" in a grid on a host widget; each label names its
// field for screen readers. A field with nothing after it reaches to the right edge.
class FormRows {
  public:
    explicit FormRows(QWidget* host);

    QLabel* add(const QString& label, QWidget* field, QWidget* after = nullptr);
    // A row whose caption is a control of its own (a tick box that switches the field on).
    void add(QWidget* caption, QWidget* field, QWidget* after = nullptr);
    // A row of its own across all columns (a check box, a note).
    void addWide(QWidget* widget);

    QGridLayout* grid() const { return m_grid; }

  private:
    QGridLayout* m_grid;
    int m_row = 0;
};

}  // namespace vellora::ui
