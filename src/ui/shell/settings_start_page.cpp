/*
 * Builds the Start-Up page, which shows and edits three SSetting fields: start at login, the start
 * mode and whether the Hot Directories window opens minimised. Each user click emits changed() for
 * the sheet. The minimised box is enabled only in directories mode. writeInto() copies the
 * controls back into the record.
 */
#include "ui/shell/settings_start_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vellora::ui {

SettingsStartPage::SettingsStartPage(const SSetting& settings, QWidget* parent) : QWidget(parent) {
    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/shell/start-at-login.svg")).pixmap(QSize(62, 68)));
    picture->setAccessibleName(tr("Start at login"));
    auto* text = new QLabel(tr("If you want to run the software automatically,just "
                               "check Auto run the software option to start it when "
                               "you login windows."),
                            this);
    text->setWordWrap(true);
    m_autoRun = new QCheckBox(tr("Auto run the software when login"), this);

    m_startMode = new QButtonGroup(this);
    auto* batch = new QRadioButton(tr("Open the software With Batch Mode"), this);
    auto* directories = new QRadioButton(
        tr("Open the software With Directories Mode(Monitor Auto-Starting)"), this);
    // Ids 0 and 1 are the values stored in SetSaModeRd.
    m_startMode->addButton(batch, 0);
    m_startMode->addButton(directories, 1);
    m_minimized = new QCheckBox(tr("Minimized Hot Directories window"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addWidget(m_autoRun);
    layout->addSpacing(12);
    layout->addWidget(batch);
    layout->addWidget(directories);
    auto* minimizedRow = new QHBoxLayout;
    // Under the mode it belongs to.
    minimizedRow->addSpacing(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6);
    minimizedRow->addWidget(m_minimized);
    layout->addLayout(minimizedRow);
    layout->addStretch();

    m_autoRun->setChecked(settings.SetSaAutoRun != 0);
    // A stored mode with no matching button leaves both radios unchecked. Through followStartMode,
    // the minimised box is then disabled.
    if (QAbstractButton* mode = m_startMode->button(settings.SetSaModeRd)) mode->setChecked(true);
    m_minimized->setChecked(settings.SetSaMinimized != 0);
    // Called after the controls are set and before the signals are connected, so loading emits no
    // changed().
    followStartMode();
    connect(m_autoRun, &QCheckBox::clicked, this, &SettingsStartPage::changed);
    // buttonClicked fires only for user clicks; the minimised box follows the new mode before the
    // sheet is told.
    connect(m_startMode, &QButtonGroup::buttonClicked, this, [this] {
        followStartMode();
        emit changed();
    });
    connect(m_minimized, &QCheckBox::clicked, this, &SettingsStartPage::changed);
}

void SettingsStartPage::followStartMode() {
    // Only the directories mode opens the Hot Directories window at start.
    m_minimized->setEnabled(m_startMode->checkedId() == 1);
}

void SettingsStartPage::writeInto(SSetting& settings) const {
    settings.SetSaAutoRun = m_autoRun->isChecked() ? 1 : 0;
    // With no mode checked, the stored mode keeps its old value.
    if (m_startMode->checkedId() >= 0) settings.SetSaModeRd = m_startMode->checkedId();
    // Saved even while the box is disabled, so the choice comes back when directories mode is
    // picked again.
    settings.SetSaMinimized = m_minimized->isChecked() ? 1 : 0;
}

}  // namespace vellora::ui
