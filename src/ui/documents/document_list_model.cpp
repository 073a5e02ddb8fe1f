#include "ui/documents/document_list_model.h"

#include <algorithm>

#include "documents/document_size_text.h"
#include "documents/document_sort.h"

namespace vellora::ui {

namespace {

struct ColumnLook {
    const char* header;
    Qt::Alignment alignment;
};

constexpr ColumnLook kColumns[kDocumentColumnCount] = {
    {"Name", Qt::AlignLeft},     {"Path", Qt::AlignLeft},   {"Size", Qt::AlignRight},
    {"Password", Qt::AlignLeft}, {"Pages", Qt::AlignRight}, {"Information", Qt::AlignLeft},
};

const QString kUnlockedText = QStringLiteral("Unlock Succeed!");

QString cellText(const CPDFDocmentsData& d, DocumentColumn column) {
    switch (column) {
        case DocumentColumn::Name:
            return d.FileName;
        case DocumentColumn::Path:
            return d.FilePath;
        case DocumentColumn::Size:
            return documentSizeText(d.FileSize);
        case DocumentColumn::Password:
            return passwordColumnText(d);
        case DocumentColumn::Pages:
            return d.FilePageCount == -1 ? QStringLiteral("Unknown")
                                         : QString::number(d.FilePageCount);
        case DocumentColumn::Information:
            return d.FileNote;
    }
    return {};
}

}  // namespace

int documentRowIcon(const CPDFDocmentsData& document) {
    if (document.FileIsLock == 0) return kIconLocked;
    if (!document.FilePassword.isEmpty() && document.IconIndex != kIconProcessed) {
        return kIconUnlocked;
    }
    return document.IconIndex == kIconNotShown ? kIconDocument : document.IconIndex;
}

QString passwordColumnText(const CPDFDocmentsData& document) {
    // Never the password itself: a list file may hold a wrong one beside FileIsLock=0.
    if (document.FileIsLock == 0) return kLockedPasswordMarker;
    return document.FilePassword.isEmpty() ? QString() : kUnlockedText;
}

DocumentListModel::DocumentListModel(CPDFDocmentsList& documents, QObject* parent)
    : QAbstractTableModel(parent), documents_(documents) {
    const char* pictures[5] = {"document", "document-processed", "document-failed",
                               "document-locked", "document-unlocked"};
    for (int i = 0; i < 5; ++i) {
        icons_[i] = QIcon(QStringLiteral(":/documents/%1.svg").arg(QLatin1String(pictures[i])));
    }
    markShown(0, int(documents_.size()) - 1);
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(documents_.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDocumentColumnCount;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= documents_.size()) return {};
    const CPDFDocmentsData& d = documents_[index.row()];
    const auto column = DocumentColumn(index.column());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return cellText(d, column);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(kColumns[index.column()].alignment | Qt::AlignVCenter);
        case Qt::DecorationRole:
            if (column == DocumentColumn::Name) {
                const int icon = documentRowIcon(d);
                if (icon >= 0 && icon < 5) return icons_[icon];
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

void DocumentListModel::markShown(int first, int last) {
    // A document shown for the first time gets the plain icon as its own.
    for (int i = first; i <= last; ++i) {
        if (documents_[i].IconIndex == kIconNotShown) documents_[i].IconIndex = kIconDocument;
    }
}

void DocumentListModel::refresh() {
    beginResetModel();
    markShown(0, int(documents_.size()) - 1);
    endResetModel();
}

void DocumentListModel::refreshRow(int row) {
    if (row < 0 || row >= documents_.size()) return;
    markShown(row, row);
    emit dataChanged(index(row, 0), index(row, kDocumentColumnCount - 1));
}

int DocumentListModel::appendDocuments(const CPDFDocmentsList& records) {
    CPDFDocmentsList grown = documents_;
    const int first = int(documents_.size());
    const int added = appendNewDocuments(grown, records);
    if (added == 0) return 0;
    beginInsertRows({}, first, first + added - 1);
    documents_ = std::move(grown);
    markShown(first, first + added - 1);
    endInsertRows();
    return added;
}

void DocumentListModel::removeDocuments(QList<int> rows) {
    rows.removeIf([this](int row) { return row < 0 || row >= documents_.size(); });
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the highest down, a run of adjacent rows at a time.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] - 1) ++j;
        const int first = rows[j], last = rows[i];
        beginRemoveRows({}, first, last);
        documents_.remove(first, last - first + 1);
        endRemoveRows();
        i = j + 1;
    }
}

void DocumentListModel::clear() {
    beginResetModel();
    documents_.clear();
    endResetModel();
}

void DocumentListModel::takeUnlocked(int row, const CPDFDocmentsData& unlocked) {
    if (row < 0 || row >= documents_.size()) return;
    CPDFDocmentsData& d = documents_[row];
    d.FilePassword = unlocked.FilePassword;
    d.FileIsLock = unlocked.FileIsLock;
    d.FilePageCount = unlocked.FilePageCount;
    refreshRow(row);
}

}  // namespace vellora::ui
