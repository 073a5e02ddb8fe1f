/*
 * Collects a folder, a subfolder flag and a file name filter for a PDF search. The folder field is
 * read-only and is filled only through setFolder, from Browse... or from a caller, which makes it
 * end with "/". The filter goes through completePdfFilter whenever its box loses focus and again
 * at OK, so after acceptance filter() returns the completed text. accept refuses an empty folder
 * and asks for confirmation before closing.
 */
#include "ui/documents/select_folder_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "documents/pdf_folder_search.h"
#include "ui/common/message_boxes.h"

namespace vellora::ui {

SelectFolderDialog::SelectFolderDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Select Folder"));

    auto* folderLabel = new QLabel(tr("Select folder:"), this);
    m_folderField = new QLineEdit(this);
    // Read-only, so the text only ever comes from setFolder and always has the trailing "/".
    m_folderField->setReadOnly(true);
    m_folderField->setAccessibleName(tr("Select folder:"));
    m_folderField->setMinimumWidth(320);
    folderLabel->setBuddy(m_folderField);
    auto* browseButton = new QPushButton(tr("Browse..."), this);
    // With auto-default off, Enter goes to OK instead of opening the folder browser.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &SelectFolderDialog::browse);

    m_subfolders = new QCheckBox(tr("Include subfolder(s)"), this);

    auto* filterLabel = new QLabel(tr("Filter:"), this);
    m_filter = new QComboBox(this);
    m_filter->setEditable(true);
    m_filter->addItem(QStringLiteral("*.pdf"));
    m_filter->setCurrentIndex(0);
    m_filter->setAccessibleName(tr("Filter:"));
    // Typing a name that the list holds must not replace it by the list's spelling.
    m_filter->setCompleter(nullptr);
    m_filter->setInsertPolicy(QComboBox::NoInsert);
    // Both the combo box and its line edit are watched, because the focus-out can arrive on either
    // one.
    m_filter->installEventFilter(this);
    m_filter->lineEdit()->installEventFilter(this);
    filterLabel->setBuddy(m_filter);
    auto* note = new QLabel(tr("Support * and ? wide char"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectFolderDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(m_folderField, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(m_subfolders, 1, 1, 1, 2);
    grid->addWidget(filterLabel, 2, 0);
    grid->addWidget(m_filter, 2, 1);
    grid->addWidget(note, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);
}

QString SelectFolderDialog::folder() const {
    return m_folderField->text();
}

bool SelectFolderDialog::includeSubfolders() const {
    return m_subfolders->isChecked();
}

QString SelectFolderDialog::filter() const {
    return m_filter->currentText();
}

void SelectFolderDialog::setFolder(const QString& folder) {
    // cleanPath normalises the separators and removes "." and ".." parts, so
    // "/home/u/docs/./pdf//" becomes "/home/u/docs/pdf" and then gets "/" added; "/" on its own
    // stays "/".
    QString text = QDir::cleanPath(folder);
    if (!text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
    m_folderField->setText(text);
}

void SelectFolderDialog::browse() {
    QString start = folder();
    // The trailing "/" is dropped before handing the path to the browser, but a lone "/" (size 1)
    // is kept so the root stays the root.
    if (start.size() > 1 && start.endsWith(QLatin1Char('/'))) start.chop(1);
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select Folder"), start);
    // An empty result means the browser was cancelled, and the field keeps its old folder.
    if (!chosen.isEmpty()) setFolder(chosen);
}

void SelectFolderDialog::completeFilter() {
    const QString completed = completePdfFilter(m_filter->currentText());
    // The text is written back only when completion actually changed it.
    if (completed != m_filter->currentText()) m_filter->setEditText(completed);
}

bool SelectFolderDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == m_filter || watched == m_filter->lineEdit())) {
        completeFilter();
    }
    // The event always continues to the base filter, so the focus change itself is never
    // swallowed.
    return QDialog::eventFilter(watched, event);
}

void SelectFolderDialog::accept() {
    // Enter in the filter box does not take the focus away: complete the text here too.
    completeFilter();
    // This check runs after completion, so a bad folder leaves the filter already completed.
    if (folder().isEmpty()) {
        warn(this, tr("Please select a folder."));
        return;
    }
    const QString question =
        tr("Are you sure you want to search \"%1\" in \"%2\" now?").arg(filter(), folder());
    // Answering no leaves the dialog open with its entries intact.
    if (askYesNo(this, question)) QDialog::accept();
}

}  // namespace vellora::ui
