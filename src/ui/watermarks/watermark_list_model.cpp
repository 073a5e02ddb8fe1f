#include "ui/watermarks/watermark_list_model.h"

#include <algorithm>
#include <array>

namespace vellora::ui {

QString watermarkItemText(const CWatermarkData& entry) {
    return entry.WMstrType() + QStringLiteral(" - ") + entry.WMName;
}

WatermarkListModel::WatermarkListModel(CWatermarkList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

QIcon WatermarkListModel::kindIcon(int kind) {
    if (!isWatermarkKind(kind)) return {};
    // Made once: every row painted without its thumbnail shows one, and each new icon would read
    // and render its picture again. Never destroyed, so that none outlives the application.
    static auto* const icons = [] {
        auto* made = new std::array<QIcon, kKindCount>;
        forEachWatermarkKind([&](auto type) {
            using R = typename decltype(type)::type;
            (*made)[kKindOf<R>] = QIcon(
                QStringLiteral(":/watermarks/%1.svg").arg(QLatin1String(ModelKind<R>::picture)));
        });
        return made;
    }();
    return (*icons)[size_t(kind)];
}

int WatermarkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(list_.size());
}

int WatermarkListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant WatermarkListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.size()) return {};
    const CWatermarkData& entry = list_.at(index.row());
    if (index.column() == 1) {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? entry.WMstrType()
                                                                         : QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return watermarkItemText(entry);
        case Qt::CheckStateRole:
            return entry.WMOnCheck != 0 ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole: {
            const QPixmap thumbnail = thumbnails_.picture(entry.ThumbIndex);
            if (!thumbnail.isNull()) return thumbnail;
            return kindIcon(entry.WMType());
        }
        case KindRole:
            return entry.WMType();
        default:
            return {};
    }
}

QVariant WatermarkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("Watermark Name");
    if (section == 1) return QStringLiteral("Style");
    return {};
}

Qt::ItemFlags WatermarkListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool WatermarkListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
    emit tickToggled(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void WatermarkListModel::reset() {
    beginResetModel();
    rowsStale_ = true;
    endResetModel();
}

void WatermarkListModel::rowChanged(int row) {
    rowsChanged(row, row);
}

void WatermarkListModel::rowsChanged(int first, int last) {
    if (first < 0 || last < first || last >= list_.size()) return;
    emit dataChanged(index(first, 0), index(last, 1));
}

int WatermarkListModel::rowOfKey(int key) const {
    if (rowsStale_) {
        rows_.clear();
        rows_.reserve(list_.size());
        for (int row = 0; row < list_.size(); ++row) rows_.insert(list_.at(row).ThumbIndex, row);
        rowsStale_ = false;
    }
    return rows_.value(key, -1);
}

void WatermarkListModel::keyNewRows(int first) {
    for (int row = first; row < list_.size(); ++row) {
        list_[row].ThumbIndex = thumbnails_.newKey();
        if (!rowsStale_) rows_.insert(list_[row].ThumbIndex, row);
    }
}

void WatermarkListModel::takeGrownList(CWatermarkList grown) {
    const int first = int(list_.size());
    const int last = int(grown.size()) - 1;
    // What the file held beyond the rows (entries of a newer version) comes along either way.
    if (last < first) {
        list_.carried = std::move(grown.carried);
        return;
    }
    beginInsertRows({}, first, last);
    list_ = std::move(grown);
    keyNewRows(first);
    endInsertRows();
}

void WatermarkListModel::appendEntry(CWatermarkData entry) {
    const int row = int(list_.size());
    beginInsertRows({}, row, row);
    list_.append(std::move(entry));
    keyNewRows(row);
    endInsertRows();
}

void WatermarkListModel::replaceEntry(int row, CWatermarkData entry) {
    if (row < 0 || row >= list_.size()) return;
    thumbnails_.remove(list_.at(row).ThumbIndex);
    rows_.remove(list_.at(row).ThumbIndex);
    list_[row] = std::move(entry);
    list_[row].ThumbIndex = thumbnails_.newKey();
    if (!rowsStale_) rows_.insert(list_[row].ThumbIndex, row);
    rowChanged(row);
}

void WatermarkListModel::removeEntries(QList<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= list_.size()) continue;
        beginRemoveRows({}, row, row);
        thumbnails_.remove(list_.at(row).ThumbIndex);
        list_.removeAt(row);
        endRemoveRows();
    }
    rowsStale_ = true;
}

void WatermarkListModel::swapEntries(int a, int b) {
    if (a < 0 || b < 0 || a >= list_.size() || b >= list_.size() || a == b) return;
    list_.swapItemsAt(a, b);
    if (!rowsStale_) {
        rows_.insert(list_.at(a).ThumbIndex, a);
        rows_.insert(list_.at(b).ThumbIndex, b);
    }
    rowChanged(a);
    rowChanged(b);
}

}  // namespace vellora::ui
