/*
 * Runs the settings dialog: two pages edit working copies of the settings. OK and Apply validate
 * the General page, gather both pages into those copies and emit applied(). Apply is enabled by
 * either page's changed() and turned off again after a successful apply. The General tab cannot be
 * left while it holds an entry it refuses.
 */
#include "ui/shell/settings_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/controls/leave_checked_edit.h"
#include "ui/shell/settings_general_page.h"
#include "ui/shell/settings_start_page.h"

namespace vellora::ui {

SettingsSheet::SettingsSheet(const SSetting& current, const ExtendedSettings& currentExtended,
                             QWidget* parent)
    : QDialog(parent), m_working(current), m_workingExtended(currentExtended) {
    setWindowTitle(tr("Settings"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_tabs = new QTabWidget(this);
    m_general = new SettingsGeneralPage(current, currentExtended, m_tabs);
    m_start = new SettingsStartPage(current, m_tabs);
    m_tabs->addTab(m_general, tr("General"));
    m_tabs->addTab(m_start, tr("Start-Up"));
    m_tabs->setAccessibleName(tr("Settings pages"));

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    m_apply->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // Apply stays off until a page reports an edit.
    const auto modified = [this] { m_apply->setEnabled(true); };
    connect(m_general, &SettingsGeneralPage::changed, m_apply, modified);
    connect(m_start, &SettingsStartPage::changed, m_apply, modified);
    connect(m_tabs, &QTabWidget::currentChanged, this, &SettingsSheet::leavePage);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &SettingsSheet::ok);
    connect(m_apply, &QPushButton::clicked, this, &SettingsSheet::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// m_shownPage holds the tab shown before the switch, because currentChanged gives only the new
// index.
void SettingsSheet::leavePage(int index) {
    // The General page is not left while it holds an entry it refuses.
    if (m_shownPage == m_tabs->indexOf(m_general) && index != m_shownPage &&
        (!confirmEdits(m_general) || !m_general->checkEntries())) {
        // The blocker stops setCurrentIndex from re-entering leavePage while the tab is switched
        // back.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_shownPage);
        return;
    }
    m_shownPage = index;
}

bool SettingsSheet::collect() {
    if (!confirmEdits(this)) return false;
    if (m_general->hasRefusedEntry()) {
        if (m_tabs->currentWidget() != m_general) {
            // Blocked so that leavePage does not run its own check and show the message a second
            // time.
            const QSignalBlocker blocker(m_tabs);
            m_tabs->setCurrentWidget(m_general);
            m_shownPage = m_tabs->currentIndex();
        }
        // Called only to show the message and focus the control to mend; its result is already
        // known to be false.
        m_general->checkEntries();
        return false;
    }
    m_general->writeInto(m_working, m_workingExtended);
    m_start->writeInto(m_working);
    return true;
}

void SettingsSheet::ok() {
    if (!collect()) return;
    // accept() closes the dialog before applied() is sent, so the receiver handles the settings
    // with the sheet already hidden.
    accept();
    emit applied(m_working, m_workingExtended);
}

void SettingsSheet::apply() {
    if (!collect()) return;
    emit applied(m_working, m_workingExtended);
    // Turned off only after success, so a refused entry leaves Apply available.
    m_apply->setEnabled(false);
}

}  // namespace vellora::ui
