#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "documents/pdf_documents_data.h"

namespace vellora::ui {

// The rows of the document list: row n always shows document n of the list, in the columns
// "Name", "Path", "Size", "Password", "Pages" and "Information". The list itself belongs to the
// window; every change to it goes through this model so that the views follow.
class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The row icon as an index (DocumentIcon), for whoever needs more than the picture.
    static constexpr int IconIndexRole = Qt::UserRole + 1;

    explicit DocumentListModel(CPDFDocmentsList& documents, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const CPDFDocmentsList& documents() const { return documents_; }

    // Every row again from the list, after the list was changed elsewhere (imported, sorted,
    // or the run wrote its results).
    void refresh();
    // The row of one document again (its result fields or its password changed).
    void refreshRow(int row);
    // Appends the records the list does not hold yet; returns how many rows were added.
    int appendDocuments(const CPDFDocmentsList& records);
    // Removes the documents of the rows given (any order).
    void removeDocuments(QList<int> rows);
    void clear();
    // Unlocks document `row` with a record the check on the worker produced.
    void takeUnlocked(int row, const CPDFDocmentsData& unlocked);

  private:
    void markShown(int first, int last);

    CPDFDocmentsList& documents_;
    QIcon icons_[5];
};

// The icon a document's row shows: locked documents the lock, documents unlocked with a password
// the open lock (unless processed), otherwise the record's own icon.
int documentRowIcon(const CPDFDocmentsData& document);

// The "Password" column: "Locked", "Unlock Succeed!" or empty.
QString passwordColumnText(const CPDFDocmentsData& document);

}  // namespace vellora::ui
