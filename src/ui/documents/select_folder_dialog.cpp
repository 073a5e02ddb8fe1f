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
    setWindowTitle(QStringLiteral("Select Folder"));

    auto* folderLabel = new QLabel(QStringLiteral("Select folder:"), this);
    folderField_ = new QLineEdit(this);
    folderField_->setReadOnly(true);
    folderField_->setAccessibleName(QStringLiteral("Select folder:"));
    folderField_->setMinimumWidth(320);
    folderLabel->setBuddy(folderField_);
    auto* browseButton = new QPushButton(QStringLiteral("Browse..."), this);
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &SelectFolderDialog::browse);

    subfolders_ = new QCheckBox(QStringLiteral("Include subfolder(s)"), this);

    auto* filterLabel = new QLabel(QStringLiteral("Filter:"), this);
    filter_ = new QComboBox(this);
    filter_->setEditable(true);
    filter_->addItem(QStringLiteral("*.pdf"));
    filter_->setCurrentIndex(0);
    filter_->setAccessibleName(QStringLiteral("Filter:"));
    // Typing a name that the list holds must not replace it by the list's spelling.
    filter_->setCompleter(nullptr);
    filter_->setInsertPolicy(QComboBox::NoInsert);
    filter_->installEventFilter(this);
    filter_->lineEdit()->installEventFilter(this);
    filterLabel->setBuddy(filter_);
    auto* note = new QLabel(QStringLiteral("Support * and ? wide char"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectFolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectFolderDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(folderField_, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(subfolders_, 1, 1, 1, 2);
    grid->addWidget(filterLabel, 2, 0);
    grid->addWidget(filter_, 2, 1);
    grid->addWidget(note, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);
}

QString SelectFolderDialog::folder() const {
    return folderField_->text();
}

bool SelectFolderDialog::includeSubfolders() const {
    return subfolders_->isChecked();
}

QString SelectFolderDialog::filter() const {
    return filter_->currentText();
}

void SelectFolderDialog::setFolder(const QString& folder) {
    QString text = QDir::cleanPath(folder);
    if (!text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
    folderField_->setText(text);
}

void SelectFolderDialog::browse() {
    QString start = folder();
    if (start.size() > 1 && start.endsWith(QLatin1Char('/'))) start.chop(1);
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Select Folder"), start);
    if (!chosen.isEmpty()) setFolder(chosen);
}

void SelectFolderDialog::completeFilter() {
    const QString completed = completePdfFilter(filter_->currentText());
    if (completed != filter_->currentText()) filter_->setEditText(completed);
}

bool SelectFolderDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == filter_ || watched == filter_->lineEdit())) {
        completeFilter();
    }
    return QDialog::eventFilter(watched, event);
}

void SelectFolderDialog::accept() {
    // Enter in the filter box does not take the focus away: complete the text here too.
    completeFilter();
    if (folder().isEmpty()) {
        warn(this, QStringLiteral("Please select a folder."));
        return;
    }
    const QString question = QStringLiteral("Are you sure you want to search \"%1\" in \"%2\" now?")
                                 .arg(filter(), folder());
    if (askYesNo(this, question)) QDialog::accept();
}

}  // namespace vellora::ui
