#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "documents/document_list.h"

namespace vellora::ui {

// The rows of the document list: row n always shows document n of the list, in the columns
// "Name", "Path", "Size", "Password", "Pages" and "Information". It only shows: the list makes
// its changes itself, and this model passes them on to the views (a sort or a replaced list as
// a layout change, so that selections and current rows travel with their documents).
class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The row icon as an index (DocumentIcon), for whoever needs more than the picture.
    static constexpr int IconIndexRole = Qt::UserRole + 1;

    explicit DocumentListModel(DocumentList& documents, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    void moveRows(const QList<int>& newIndexOf);

    DocumentList& m_documents;
    QIcon m_icons[5];
};

// The icon a document's row shows: locked documents the lock, documents unlocked with a password
// the open lock (unless processed), otherwise the record's own icon.
int documentRowIcon(const CPDFDocmentsData& document);

}  // namespace vellora::ui
