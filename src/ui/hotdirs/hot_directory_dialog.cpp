/*
 * Collects the settings of one hot directory in a form of four groups, filled from `initial`, and
 * hands them back through directory() with each path trimmed, made absolute and cleaned. Each of
 * the two radio pairs enables only the path field that goes with the chosen radio, through
 * followChoices(). OK runs accept(), which builds the result and checks it in order: a missing
 * list file, then HotDirectory::problem(), then a watched folder another hot directory already
 * has, then whether readHotDirectoryInputs can read the inputs. Only when no step finds a problem
 * does the dialog close as accepted.
 */
#include "ui/hotdirs/hot_directory_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "hotdirs/hot_directory_inputs.h"
#include "ui/common/message_boxes.h"
#include "ui/controls/field_label.h"
#include "ui/controls/form_rows.h"

namespace vellora::ui {

namespace {

// As many documents as the loader of the list file accepts.
constexpr int kMostJobs = 64;

// Trims the text and, unless nothing is left, makes it absolute and cleaned, so an empty field
// stays empty and reads as unset; " in/../in/ " turns into the current directory joined with "in".
QString cleanPath(const QString& typed) {
    const QString text = typed.trimmed();
    return text.isEmpty() ? text : QDir::cleanPath(QFileInfo(text).absoluteFilePath());
}

// The fields of the groups start on one line: the captions' column is as wide in each.
void alignCaptions(const QList<QGridLayout*>& grids) {
    // Two passes: find the widest caption across every grid, then give column 0 of each grid that
    // minimum width, so all the fields start at one x.
    int widest = 0;
    for (QGridLayout* grid : grids) {
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            // Only single-column items in column 0 are captions; rows added wide span the columns
            // and would widen the caption column to their own width.
            if (column == 0 && columnSpan == 1)
                widest = std::max(widest, grid->itemAt(i)->sizeHint().width());
        }
    }
    for (QGridLayout* grid : grids) grid->setColumnMinimumWidth(0, widest);
}

// canonicalFilePath resolves symbolic links but is empty for a path that does not exist, so a
// missing folder falls back to its cleaned absolute form and can still be compared.
QString canonical(const QString& folder) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? cleanPath(folder) : path;
}

}  // namespace

HotDirectoryDialog::HotDirectoryDialog(const HotDirectory& initial, const CWatermarkList& library,
                                       QStringList otherInFolders, QWidget* parent)
    : QDialog(parent), m_library(library), m_otherInFolders(std::move(otherInFolders)) {
    setWindowTitle(tr("Hot Directory"));
    // The other folders are made canonical once, here, so that accept() compares them with the
    // canonical form of the typed folder.
    for (QString& folder : m_otherInFolders) folder = canonical(folder);

    auto* folders = new QGroupBox(tr("Folders"), this);
    FormRows folderRows(folders);
    // pathField parents the edit and its button to the group box; the pair is unpacked and the
    // edit kept as a member.
    auto [in, browseIn] = pathField(folders, tr("Choose the watched folder"), Browse::Folder);
    m_in = in;
    folderRows.add(tr("Watched folder:"), m_in, browseIn);
    auto [done, browseDone] =
        pathField(folders, tr("Choose where originals go once stamped"), Browse::Folder);
    m_done = done;
    m_done->setPlaceholderText(tr("They stay in the watched folder"));
    folderRows.add(tr("Move originals, once stamped, to:"), m_done, browseDone);
    auto [error, browseError] =
        pathField(folders, tr("Choose where files that fail go"), Browse::Folder);
    m_error = error;
    m_error->setPlaceholderText(tr("They stay in the watched folder"));
    folderRows.add(tr("Move files that fail to:"), m_error, browseError);
    folderRows.addWide(new QLabel(
        tr("A file that fails is moved with a text file beside it that says why."), folders));

    auto* saving = new QGroupBox(tr("Stamped files"), this);
    FormRows savingRows(saving);
    m_toFolder = new QRadioButton(tr("Save into a folder"), saving);
    // The radio itself is the row's caption, and the returned edit and button are kept so
    // followChoices() can enable or disable them.
    std::tie(m_out, m_browseOut) =
        addChosenPath(savingRows, m_toFolder, tr("Output folder"),
                      tr("Choose the folder for the stamped files"), Browse::Folder);
    m_inPlace = new QRadioButton(tr("Save in place (backups as the settings say)"), saving);
    savingRows.addWide(m_inPlace);
    // Each pair gets its own button group, so the saving choice and the watermark choice stay
    // independent of each other.
    makeChoice(m_toFolder, m_inPlace);

    auto* marks = new QGroupBox(tr("Watermarks"), this);
    FormRows markRows(marks);
    m_ticked = new QRadioButton(tr("The ticked watermarks"), marks);
    markRows.addWide(m_ticked);
    m_fromListFile = new QRadioButton(tr("A watermark list file"), marks);
    std::tie(m_listFile, m_browseListFile) =
        addChosenPath(markRows, m_fromListFile, tr("Watermark list file"),
                      tr("Choose the watermark list file"), Browse::WatermarkList);
    makeChoice(m_ticked, m_fromListFile);

    auto* more = new QGroupBox(tr("Protected documents and speed"), this);
    FormRows moreRows(more);
    auto [passwords, browsePasswords] =
        pathField(more, tr("Choose the passwords file"), Browse::PasswordsFile);
    m_passwords = passwords;
    m_passwords->setPlaceholderText(tr("None"));
    moreRows.add(tr("Passwords file:"), m_passwords, browsePasswords);
    auto* note = new QLabel(tr("One password per line, tried on protected documents. Only you may "
                               "read the file (chmod 600)."),
                            more);
    note->setWordWrap(true);
    moreRows.addWide(note);
    m_jobs = new QSpinBox(more);
    // The spin box keeps its value between 1 and kMostJobs.
    m_jobs->setRange(1, kMostJobs);
    moreRows.add(tr("Documents stamped at the same time:"), m_jobs);
    // A fixed size and left alignment keep the small spin box from stretching across the field
    // column.
    m_jobs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    moreRows.grid()->setAlignment(m_jobs, Qt::AlignLeft);
    // Runs after every row exists, because it measures the captions already in the grids.
    alignCaptions({folderRows.grid(), savingRows.grid(), markRows.grid(), moreRows.grid()});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes to the overridden accept(), so it closes the dialog only after validation passes.
    connect(buttons, &QDialogButtonBox::accepted, this, &HotDirectoryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &HotDirectoryDialog::reject);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* part : std::initializer_list<QWidget*>{folders, saving, marks, more, buttons})
        layout->addWidget(part);

    // The fields are filled only after all widgets exist; empty folder values show the
    // placeholders.
    m_in->setText(initial.inFolder);
    m_out->setText(initial.outFolder);
    m_done->setText(initial.doneFolder);
    m_error->setText(initial.errorFolder);
    const bool inPlace = initial.action == HotDirectory::Action::SaveInPlace;
    (inPlace ? m_inPlace : m_toFolder)->setChecked(true);
    m_listFile->setText(initial.watermarkListFile);
    (initial.watermarkListFile.isEmpty() ? m_ticked : m_fromListFile)->setChecked(true);
    m_passwords->setText(initial.passwordsFile);
    // A value outside 1..kMostJobs is clamped by the spin box.
    m_jobs->setValue(initial.jobs);
    // setChecked does not emit buttonClicked, so the enabled state for the initial choices has to
    // be set by hand.
    followChoices();
}

// The accessible name goes on the edit because its caption is a radio, not a label that names it.
std::pair<QLineEdit*, QPushButton*> HotDirectoryDialog::addChosenPath(FormRows& rows,
                                                                      QRadioButton* radio,
                                                                      const QString& name,
                                                                      const QString& browseName,
                                                                      Browse kind) {
    // The field is parented to the radio's own group box, the same widget the row lives in.
    auto field = pathField(radio->parentWidget(), browseName, kind);
    field.first->setAccessibleName(name);
    rows.add(radio, field.first, field.second);
    return field;
}

// A QButtonGroup is exclusive by default, so checking one radio unchecks the other; each click
// re-applies the enabled state.
void HotDirectoryDialog::makeChoice(QRadioButton* first, QRadioButton* second) {
    auto* choice = new QButtonGroup(this);
    choice->addButton(first);
    choice->addButton(second);
    connect(choice, &QButtonGroup::buttonClicked, this, &HotDirectoryDialog::followChoices);
}

// The lambda holds the edit pointer; the edit and the button share the host, so the edit exists
// for as long as the button can be clicked.
std::pair<QLineEdit*, QPushButton*> HotDirectoryDialog::pathField(QWidget* host,
                                                                  const QString& browseName,
                                                                  Browse kind) {
    auto* edit = new QLineEdit(host);
    edit->setMinimumWidth(340);
    auto* browse = new QPushButton(tr("Browse..."), host);
    // Without auto-default the Browse button never takes the Enter key from the dialog's OK.
    browse->setAutoDefault(false);
    browse->setAccessibleName(browseName);
    browse->setToolTip(browseName);
    connect(browse, &QPushButton::clicked, this, [this, edit, browseName, kind] {
        // The file dialog opens at what is typed, trimmed; if the text is empty it opens at the
        // dialog's own default place.
        const QString start = edit->text().trimmed();
        QString chosen;
        switch (kind) {
            case Browse::Folder:
                chosen = QFileDialog::getExistingDirectory(this, browseName, start);
                break;
            case Browse::WatermarkList:
                chosen = QFileDialog::getOpenFileName(
                    this, browseName, start, tr("Watermark lists (*.wlis *.ini);;All files (*)"));
                break;
            case Browse::PasswordsFile:
                chosen = QFileDialog::getOpenFileName(this, browseName, start);
                break;
        }
        // A cancelled file dialog returns an empty string, so the typed text is kept.
        if (!chosen.isEmpty()) edit->setText(QDir::cleanPath(chosen));
    });
    return {edit, browse};
}

// Only the enabled state changes; text in a disabled field is kept and still read back by
// directory().
void HotDirectoryDialog::followChoices() {
    const bool toFolder = m_toFolder->isChecked();
    m_out->setEnabled(toFolder);
    m_browseOut->setEnabled(toFolder);
    const bool fromFile = m_fromListFile->isChecked();
    m_listFile->setEnabled(fromFile);
    m_browseListFile->setEnabled(fromFile);
}

// The output folder is read back even when saving in place; the list file only when its radio is
// chosen, so an empty list file means the ticked watermarks, as the constructor reads it.
HotDirectory HotDirectoryDialog::directory() const {
    HotDirectory d;
    d.inFolder = cleanPath(m_in->text());
    d.action = m_inPlace->isChecked() ? HotDirectory::Action::SaveInPlace
                                      : HotDirectory::Action::SaveToFolder;
    d.outFolder = cleanPath(m_out->text());
    d.doneFolder = cleanPath(m_done->text());
    d.errorFolder = cleanPath(m_error->text());
    if (m_fromListFile->isChecked()) d.watermarkListFile = cleanPath(m_listFile->text());
    d.passwordsFile = cleanPath(m_passwords->text());
    d.jobs = m_jobs->value();
    return d;
}

// The list-file check runs first so focus can go to that field; the later checks each run only
// when the earlier ones found nothing.
void HotDirectoryDialog::accept() {
    const HotDirectory d = directory();
    if (m_fromListFile->isChecked() && d.watermarkListFile.isEmpty()) {
        warn(this, tr("Please choose a watermark list file."));
        m_listFile->setFocus();
        return;
    }
    QStringList problems;
    if (const QString problem = d.problem(); !problem.isEmpty()) {
        problems << problem;
    } else if (m_otherInFolders.contains(canonical(d.inFolder))) {
        problems << tr("another hot directory watches this folder already");
    } else {
        // The inputs that are read are thrown away; the call is made only for the problems it
        // appends.
        HotDirectoryInputs inputs;
        readHotDirectoryInputs(d, m_library, {}, inputs, problems);
    }
    if (!problems.isEmpty()) {
        warn(this, tr("This folder cannot be watched:\n%1").arg(problems.join(QLatin1Char('\n'))));
        return;
    }
    // Reached only with an empty problem list.
    QDialog::accept();
}

}  // namespace vellora::ui
