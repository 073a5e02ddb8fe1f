/*
 * Builds the General settings page from SSetting and ExtendedSettings records and writes the
 * controls back on request. Each radio group's button ids are the numbers stored in the matching
 * settings field, so showing and saving a choice are plain id lookups. Dependent controls are
 * enabled or disabled as the check boxes and radio choices require. Every user edit emits
 * changed(). The owning sheet calls hasRefusedEntry() or checkEntries() before writeInto(),
 * because writeInto() copies whatever the controls hold.
 */
#include "ui/shell/settings_general_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings/settings_rules.h"
#include "ui/common/message_boxes.h"
#include "ui/controls/field_label.h"
#include "ui/controls/number_edit.h"
#include "ui/controls/page_range_edit.h"
#include "ui/controls/read_only_path_edit.h"

namespace vellora::ui {

namespace {

// The cells of the scaled page's position, as the grid shows them row by row, with the code
// each one keeps in SetGlPos and the name a screen reader says.
struct PositionCell {
    // Used as the button's id in m_position, so checking and reading the position are id lookups.
    int code;
    // Only marked for translation here; tr() translates it when the button is made. This works
    // because the context string is this class's full name.
    const char* name;
};
// Rows run top to bottom, so kPositionGrid[0][2] is the top right cell, whose button gets id 8.
constexpr PositionCell kPositionGrid[3][3] = {
    {{2, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Top left")},
     {6, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Top centre")},
     {8, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Top right")}},
    {{1, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Middle left")},
     {3, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Centre")},
     {5, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Middle right")}},
    {{0, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Bottom left")},
     {4, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Bottom centre")},
     {7, QT_TRANSLATE_NOOP("vellora::ui::SettingsGeneralPage", "Bottom right")}},
};

// The id is what checkById and keepCheckedId later match against a settings field.
QRadioButton* addRadio(QButtonGroup* group, const QString& text, int id, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    group->addButton(radio, id);
    return radio;
}

// A stored value that no button has leaves the whole group unchecked instead of failing.
void checkById(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

// checkedId() is -1 when nothing is checked, and then the field keeps its old value: a stored
// position of 9, which matches no cell, stays 9.
void keepCheckedId(const QButtonGroup* group, int& field) {
    if (group->checkedId() >= 0) field = group->checkedId();
}

}  // namespace

SettingsGeneralPage::SettingsGeneralPage(const SSetting& settings, const ExtendedSettings& extended,
                                         QWidget* parent)
    : QWidget(parent) {
    // Page range
    auto* rangeBox = new QGroupBox(tr("Page Range"), this);
    // Ids 0, 1 and 2 are the values stored in SetGlRangeRadio.
    m_range = new QButtonGroup(this);
    auto* oddEven = new QHBoxLayout;
    oddEven->addWidget(addRadio(m_range, tr("All Pages"), 0, rangeBox));
    oddEven->addWidget(addRadio(m_range, tr("Odd Pages"), 1, rangeBox));
    oddEven->addWidget(addRadio(m_range, tr("Even Pages"), 2, rangeBox));
    oddEven->addStretch();
    // A second, separate group with its own field: the all/odd/even choice and the all-pages/list
    // choice are stored apart.
    m_rangeList = new QButtonGroup(this);
    m_pageList = new PageRangeEdit(rangeBox);
    m_pageList->setAccessibleName(tr("Page list"));
    auto* list = new QHBoxLayout;
    list->addWidget(addRadio(m_rangeList, tr("All Pages"), 0, rangeBox));
    // Kept as a member so applyEnableRules and pageListMissing can test it directly.
    m_pageNumbers = addRadio(m_rangeList, tr("Page No."), 1, rangeBox);
    list->addWidget(m_pageNumbers);
    list->addWidget(m_pageList, 1);
    auto* rangeLayout = new QVBoxLayout(rangeBox);
    rangeLayout->addLayout(oddEven);
    rangeLayout->addLayout(list);
    rangeLayout->addWidget(new QLabel(tr("Example: 1,7,10-15,-1,-2"), rangeBox));
    auto* explanation = new QLabel(
        tr("-1 stand for the last page, -2 stand for penultimate page,and so on."), rangeBox);
    explanation->setWordWrap(true);
    rangeLayout->addWidget(explanation);

    // Page scale and position
    m_scale = new QCheckBox(tr("Page Scale"), this);
    m_scalePercent = new NumberEdit(NumberMode::UnsignedDecimal, this);
    m_scalePercent->setDefaultValue(100);
    m_scalePercent->setMaximumWidth(80);
    m_scaleBefore = fieldLabel(tr("Scale Page to"), m_scalePercent, this);
    m_scaleAfter = new QLabel(tr("% before applying watermark."), this);
    auto* scaleLine = new QHBoxLayout;
    scaleLine->addSpacing(20);
    scaleLine->addWidget(m_scaleBefore);
    scaleLine->addWidget(m_scalePercent);
    scaleLine->addWidget(m_scaleAfter);
    scaleLine->addStretch();

    auto* positionBox = new QGroupBox(tr("Position in page"), this);
    m_position = new QButtonGroup(this);
    auto* grid = new QGridLayout(positionBox);
    grid->setSpacing(2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const PositionCell& cell = kPositionGrid[row][column];
            auto* button = new QToolButton(positionBox);
            button->setCheckable(true);
            button->setAutoRaise(false);
            // The icon resource is picked by the cell's code: code 6 loads position-6.svg.
            button->setIcon(QIcon(QStringLiteral(":/shell/position-%1.svg").arg(cell.code)));
            button->setIconSize(QSize(24, 24));
            button->setAccessibleName(tr(cell.name));
            button->setToolTip(tr(cell.name));
            // A QButtonGroup is exclusive by default, so the nine checkable tool buttons act like
            // one radio choice.
            m_position->addButton(button, cell.code);
            grid->addWidget(button, row, column);
        }
    }

    // Backup
    m_backup = new QCheckBox(tr("Backup original files before adding watermarks"), this);
    m_backupPlace = new QButtonGroup(this);
    auto* besideRadio =
        addRadio(m_backupPlace, tr("Append \".BAK\" extension to the backup files"), 0, this);
    // Kept as a member so applyEnableRules and backupFolderMissing can tell the folder choice from
    // the ".BAK" choice (id 0).
    m_backupToFolder = addRadio(m_backupPlace, tr("Backup to Folder"), 1, this);
    m_backupFolder = new ReadOnlyPathEdit(this);
    m_backupFolder->setAccessibleName(tr("Backup folder"));
    m_browse = new QPushButton(tr("Browse..."), this);
    auto* folderLine = new QHBoxLayout;
    folderLine->addSpacing(20);
    folderLine->addWidget(m_backupToFolder);
    folderLine->addWidget(m_backupFolder, 1);
    folderLine->addWidget(m_browse);
    auto* besideLine = new QHBoxLayout;
    besideLine->addSpacing(20);
    besideLine->addWidget(besideRadio);
    besideLine->addStretch();

    // Signed documents
    m_breakSignatures =
        new QCheckBox(tr("Stamp signed documents even when it breaks their signatures"), this);
    m_breakSignatures->setToolTip(
        tr("Off by default: once broken, a signature no longer proves\nwho signed the document "
           "or that it is unchanged."));
    m_replaceSameName = new QCheckBox(tr("Replace watermarks of the same name"), this);
    m_replaceSameName->setToolTip(
        tr("Before a watermark is added, what Vellora added of a watermark\nof the same name "
           "before is taken off, so that it is not there twice."));

    auto* scaleColumn = new QVBoxLayout;
    scaleColumn->addWidget(m_scale);
    scaleColumn->addLayout(scaleLine);
    scaleColumn->addStretch();
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addLayout(scaleColumn, 1);
    scaleRow->addWidget(positionBox);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rangeBox);
    layout->addLayout(scaleRow);
    layout->addWidget(m_backup);
    layout->addLayout(besideLine);
    layout->addLayout(folderLine);
    layout->addWidget(m_breakSignatures);
    layout->addWidget(m_replaceSameName);
    layout->addStretch();

    // The controls show the settings.
    checkById(m_range, settings.SetGlRangeRadio);
    checkById(m_rangeList, settings.SetGlRangeNORadio);
    m_pageList->setText(settings.SetGlPageNO);
    // Any non-zero SetGlblPageSc counts as on; writeInto stores only 1 or 0.
    m_scale->setChecked(settings.SetGlblPageSc != 0);
    m_scalePercent->setText(pageScaleText(settings.SetGlPageSc));
    checkById(m_position, settings.SetGlPos);
    m_backup->setChecked(settings.SetGlblBkFile != 0);
    checkById(m_backupPlace, settings.SetGlBkRadio);
    m_backupFolder->setText(settings.SetGlPagePath);
    m_breakSignatures->setChecked(extended.breakSignatures);
    m_replaceSameName->setChecked(extended.replaceSameName);
    // Run once now, so the enabled state matches the loaded settings before the page is shown.
    applyEnableRules();

    // idClicked fires only on user clicks, not on the programmatic checks above.
    for (QButtonGroup* group : {m_range, m_rangeList, m_position, m_backupPlace}) {
        connect(group, &QButtonGroup::idClicked, this, &SettingsGeneralPage::changed);
    }
    // clicked, unlike toggled, ignores setChecked, so only user clicks mark the sheet as changed.
    // Each click also refreshes which dependent controls are enabled.
    for (QCheckBox* box : {m_scale, m_backup}) {
        connect(box, &QCheckBox::clicked, this, &SettingsGeneralPage::changed);
        connect(box, &QCheckBox::clicked, this, &SettingsGeneralPage::applyEnableRules);
    }
    for (QCheckBox* box : {m_breakSignatures, m_replaceSameName}) {
        connect(box, &QCheckBox::clicked, this, &SettingsGeneralPage::changed);
    }
    // Choosing the page list enables the edit and moves the focus into it, so the user can type at
    // once.
    connect(m_rangeList, &QButtonGroup::idClicked, this, [this](int id) {
        applyEnableRules();
        if (id == 1) m_pageList->setFocus();
    });
    connect(m_backupPlace, &QButtonGroup::idClicked, this, &SettingsGeneralPage::applyEnableRules);
    // textEdited fires only for typing, so the setText calls made while loading do not count as
    // changes.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{m_pageList, m_scalePercent}) {
        connect(edit, &QLineEdit::textEdited, this, &SettingsGeneralPage::changed);
    }
    connect(m_browse, &QPushButton::clicked, this, &SettingsGeneralPage::browseBackupFolder);
}

// The page list is enabled only with Page No. chosen. The percent, its labels and the nine
// position cells are enabled only while scaling is on. The backup place is enabled only while
// backup is on. The folder and Browse are enabled only when backup is on and the folder choice is
// checked.
void SettingsGeneralPage::applyEnableRules() {
    m_pageList->setEnabled(m_pageNumbers->isChecked());
    const bool scaled = m_scale->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_scaleBefore, m_scaleAfter, m_scalePercent}) {
        w->setEnabled(scaled);
    }
    for (QAbstractButton* cell : m_position->buttons()) cell->setEnabled(scaled);
    const bool backup = m_backup->isChecked();
    for (QAbstractButton* radio : m_backupPlace->buttons()) radio->setEnabled(backup);
    // Both conditions are needed, so turning backup off disables the folder even though the folder
    // radio stays checked.
    const bool toFolder = backup && m_backupToFolder->isChecked();
    m_backupFolder->setEnabled(toFolder);
    m_browse->setEnabled(toFolder);
}

void SettingsGeneralPage::browseBackupFolder() {
    QString folder = QFileDialog::getExistingDirectory(this, tr("Select a Directory to Backup"),
                                                       QString(), QFileDialog::ShowDirsOnly);
    // A slash is appended so the stored path ends with a separator: "/data/bak" becomes
    // "/data/bak/".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    m_backupFolder->setText(folder);
    emit changed();
}

// Only whitespace counts as blank; the list's syntax is not checked here.
bool SettingsGeneralPage::pageListMissing() const {
    return m_pageNumbers->isChecked() && m_pageList->text().trimmed().isEmpty();
}

// The value is tested only while scaling is on, so a refused number under an unticked box passes
// and is still saved by writeInto.
bool SettingsGeneralPage::scaleUnusable() const {
    // A scale of 0 or less would be taken as no scaling at all: the user is told instead.
    return m_scale->isChecked() && !isUsablePageScale(m_scalePercent->decimalValue());
}

bool SettingsGeneralPage::backupFolderMissing() const {
    // Every in-place run would fail each document for want of a place for its backup.
    return m_backup->isChecked() && m_backupToFolder->isChecked() &&
           m_backupFolder->text().trimmed().isEmpty();
}

// The same three tests as checkEntries, but silent, so the sheet can decide which page to show
// before any message appears.
bool SettingsGeneralPage::hasRefusedEntry() const {
    return pageListMissing() || scaleUnusable() || backupFolderMissing();
}

// Stops at the first problem, so only one message appears even when several entries are wrong. The
// order is page list, then scale, then backup folder.
bool SettingsGeneralPage::checkEntries() {
    if (pageListMissing()) {
        warn(this, tr("Please enter Page No."));
        m_pageList->setFocus();
        return false;
    }
    if (scaleUnusable()) {
        warn(this, tr("Please enter a page scale above 0 %."));
        m_scalePercent->setFocus();
        // Selecting the text lets the user retype the number at once.
        m_scalePercent->selectAll();
        return false;
    }
    if (backupFolderMissing()) {
        warn(this, tr("Please choose the folder to back up the original files to."));
        // The focus goes to Browse, since that button is how the folder is chosen.
        m_browse->setFocus();
        return false;
    }
    return true;
}

// Disabled controls are copied too, so turning scaling or backup off keeps the percent, the
// position and the folder for later.
void SettingsGeneralPage::writeInto(SSetting& settings, ExtendedSettings& extended) const {
    keepCheckedId(m_range, settings.SetGlRangeRadio);
    keepCheckedId(m_rangeList, settings.SetGlRangeNORadio);
    // Saved even when Page No. is not chosen, so the list comes back when it is chosen again.
    settings.SetGlPageNO = m_pageList->text();
    settings.SetGlblPageSc = m_scale->isChecked() ? 1 : 0;
    settings.SetGlPageSc = m_scalePercent->decimalValue();
    keepCheckedId(m_position, settings.SetGlPos);
    settings.SetGlblBkFile = m_backup->isChecked() ? 1 : 0;
    keepCheckedId(m_backupPlace, settings.SetGlBkRadio);
    settings.SetGlPagePath = m_backupFolder->text();
    extended.breakSignatures = m_breakSignatures->isChecked();
    extended.replaceSameName = m_replaceSameName->isChecked();
}

}  // namespace vellora::ui
