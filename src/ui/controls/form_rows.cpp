/*
 * Lays out labelled rows in a three-column grid on the host: labels in column 0, fields in column
 * 1, and optional trailing widgets in column 2. Column 1 takes the spare width.
 */
#include "ui/controls/form_rows.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/controls/field_label.h"

namespace vellora::ui {

FormRows::FormRows(QWidget* host) : m_grid(new QGridLayout(host)) {
    m_grid->setColumnStretch(1, 1);
}

QLabel* FormRows::add(const QString& label, QWidget* field, QWidget* after) {
    QLabel* caption = fieldLabel(label, field);
    // The cast selects the widget overload, so the new label is placed like any other caption.
    add(static_cast<QWidget*>(caption), field, after);
    return caption;
}

void FormRows::add(QWidget* caption, QWidget* field, QWidget* after) {
    m_grid->addWidget(caption, m_row, 0);
    if (after) {
        m_grid->addWidget(field, m_row, 1);
        m_grid->addWidget(after, m_row, 2);
    } else {
        // With no trailing widget, the field spans columns 1 and 2.
        m_grid->addWidget(field, m_row, 1, 1, 2);
    }
    ++m_row;
}

void FormRows::addWide(QWidget* widget) {
    m_grid->addWidget(widget, m_row++, 0, 1, 3);
}

}  // namespace vellora::ui
