/*
 * Presents each DocumentList record as a six-column table row and forwards the list's own change
 * signals to Qt's model protocol. The constructor pairs each about-to and done signal of the list
 * with the matching begin and end row call, turns a rearrangement into a layout change through
 * moveRows, and widens a record change to every column of its rows. data() derives every text from
 * cellText and the icon from documentRowIcon, so views never read record fields themselves.
 */
#include "ui/documents/document_list_model.h"

#include "documents/document_cell_texts.h"
#include "documents/document_size_text.h"

namespace vellora::ui {

namespace {

// Header text and alignment of one column; kColumns holds them in DocumentColumn order, so a
// column number indexes it directly.
struct ColumnLook {
    const char* header;
    Qt::Alignment alignment;
};

constexpr ColumnLook kColumns[kDocumentColumnCount] = {
    {"Name", Qt::AlignLeft},     {"Path", Qt::AlignLeft},   {"Size", Qt::AlignRight},
    {"Password", Qt::AlignLeft}, {"Pages", Qt::AlignRight}, {"Information", Qt::AlignLeft},
};

// The one text a cell shows, also used for its tool tip and accessible text; size, password state
// and page count go through their formatting helpers.
QString cellText(const CPDFDocmentsData& d, DocumentColumn column) {
    switch (column) {
        case DocumentColumn::Name:
            return d.FileName;
        case DocumentColumn::Path:
            return d.FilePath;
        case DocumentColumn::Size:
            return documentSizeText(d.FileSize);
        case DocumentColumn::Password:
            return passwordStateText(passwordState(d));
        case DocumentColumn::Pages:
            return pageCountText(d.FilePageCount);
        case DocumentColumn::Information:
            return d.FileNote;
    }
    // Reached only for a column value outside the enumeration, which gives an empty text.
    return {};
}

}  // namespace

int documentRowIcon(const CPDFDocmentsData& document) {
    // A FileIsLock of zero marks a locked document, and that wins over every other state.
    if (document.FileIsLock == 0) return kIconLocked;
    // A password that opened the document shows the open lock until the record's icon is the
    // processed one, which then takes over.
    if (!document.FilePassword.isEmpty() && document.IconIndex != kIconProcessed) {
        return kIconUnlocked;
    }
    // kIconNotShown falls back to the plain document icon; any other stored index is returned as
    // it is.
    return document.IconIndex == kIconNotShown ? kIconDocument : document.IconIndex;
}

DocumentListModel::DocumentListModel(DocumentList& documents, QObject* parent)
    : QAbstractTableModel(parent), m_documents(documents) {
    // The pictures are loaded in index order, so m_icons[i] is the picture for icon index i;
    // data() gives no picture for any index outside 0 to 4.
    const char* pictures[5] = {"document", "document-processed", "document-failed",
                               "document-locked", "document-unlocked"};
    for (int i = 0; i < 5; ++i) {
        m_icons[i] = QIcon(QStringLiteral(":/documents/%1.svg").arg(QLatin1String(pictures[i])));
    }
    connect(&m_documents, &DocumentList::aboutToInsert, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&m_documents, &DocumentList::inserted, this, [this] { endInsertRows(); });
    connect(&m_documents, &DocumentList::aboutToRemove, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&m_documents, &DocumentList::removed, this, [this] { endRemoveRows(); });
    connect(&m_documents, &DocumentList::aboutToRearrange, this,
            [this] { emit layoutAboutToBeChanged({}, VerticalSortHint); });
    connect(&m_documents, &DocumentList::rearranged, this, &DocumentListModel::moveRows);
    // A changed record range repaints every column of those rows, from column 0 to the last.
    connect(&m_documents, &DocumentList::changed, this, [this](int first, int last) {
        emit dataChanged(index(first, 0), index(last, kDocumentColumnCount - 1));
    });
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_documents.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDocumentColumnCount;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    // Rows past the list's end get no data.
    if (!index.isValid() || index.row() >= m_documents.size()) return {};
    const CPDFDocmentsData& d = m_documents[index.row()];
    const auto column = DocumentColumn(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return cellText(d, column);
        case Qt::TextAlignmentRole:
            // Every cell is also vertically centred, on top of its column's horizontal alignment.
            return QVariant::fromValue(kColumns[index.column()].alignment | Qt::AlignVCenter);
        case Qt::DecorationRole:
            if (column == DocumentColumn::Name) {
                const int icon = documentRowIcon(d);
                if (icon >= 0 && icon < 5) return m_icons[icon];
            }
            return {};
        case IconIndexRole:
            return documentRowIcon(d);
        default:
            return {};
    }
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kDocumentColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kColumns[section].header);
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(kColumns[section].alignment | Qt::AlignVCenter);
    }
    return {};
}

void DocumentListModel::moveRows(const QList<int>& newIndexOf) {
    // Selections, current rows and the pane's current document are persistent indices: each
    // goes with its document, or becomes invalid when its document left the list.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        // newIndexOf maps an old row to its new row; a negative entry or an old row past its end
        // means the document is gone. For example {2, 0, -1} moves row 0 to row 2, row 1 to row 0,
        // and invalidates indices on row 2.
        const int row = old.row() < newIndexOf.size() ? newIndexOf[old.row()] : -1;
        after.append(row >= 0 ? index(row, old.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, VerticalSortHint);
}

}  // namespace vellora::ui
