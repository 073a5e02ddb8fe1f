/*
 * Asks where the first page-number watermark starts and turns the answer into a page-number macro.
 * An explanation line under the field follows each edit of it. accept closes the dialog only when
 * confirmEdits allows it.
 */
#include "ui/editors/page_number_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/common/message_boxes.h"
#include "ui/controls/field_label.h"
#include "ui/controls/number_edit.h"

namespace vellora::ui {

PageNumberDialog::PageNumberDialog(QWidget* parent)
    : QDialog(parent),
      m_start(new NumberEdit(NumberMode::SignedDecimal)),
      m_explanation(new QLabel) {
    setWindowTitle(kProgramCaption);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(fieldLabel(tr("Start from perfix:"), m_start), 0, 0);
    grid->addWidget(m_start, 0, 1);
    grid->addWidget(m_explanation, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    auto* tabs = new QTabWidget;
    tabs->addTab(page, tr("Pagenumber"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PageNumberDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageNumberDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(m_start, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_explanation->setText(tr("First page number watermark starts from page ") + text);
    });
    // The text is set after the connection, so the explanation is filled at once; it is selected
    // so that typing replaces it.
    m_start->setText(QStringLiteral("1"));
    m_start->setFocus();
    m_start->selectAll();
}

QString PageNumberDialog::macro() const {
    const QString start = m_start->text();
    // The text is compared as typed: exactly "1" gives the plain macro, and any other text goes
    // after a colon, so "5" gives %PageNumber:5%.
    if (start == QLatin1String("1")) return QStringLiteral("%PageNumber%");
    return QStringLiteral("%PageNumber:") + start + u'%';
}

void PageNumberDialog::accept() {
    if (!confirmEdits(this)) return;
    QDialog::accept();
}

}  // namespace vellora::ui
