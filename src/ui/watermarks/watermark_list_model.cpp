/*
 * Presents the library's entries as a two-column table for Qt views and keeps it in step by
 * turning the library's signals into the model's begin/end insert and remove calls and into
 * dataChanged. Column 0 carries the text, the tick and the picture; column 1 carries only the kind
 * word. Pictures come from the model's own thumbnail list under each entry's key, with a shared
 * per-kind icon when there is none. A click on a tick box leaves the entry as it is and is passed
 * on by tickToggled for the owner to apply.
 */
#include "ui/watermarks/watermark_list_model.h"

#include <algorithm>
#include <array>

namespace vellora::ui {

QString watermarkItemText(const CWatermarkData& entry) {
    return entry.WMstrType() + QStringLiteral(" - ") + entry.WMName;
}

WatermarkListModel::WatermarkListModel(const WatermarkLibrary& library, QObject* parent)
    : QAbstractTableModel(parent), m_library(library) {
    connect(&library, &WatermarkLibrary::entriesAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&library, &WatermarkLibrary::entriesInserted, this, &WatermarkListModel::endInsertRows);
    connect(&library, &WatermarkLibrary::entryAboutToBeRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        // The row's key is read in the about-to-be-removed handler, so the entry's picture is
        // dropped from the thumbnail list along with the row.
        m_thumbnails.remove(list().at(row).ThumbIndex);
    });
    connect(&library, &WatermarkLibrary::entryRemoved, this, &WatermarkListModel::endRemoveRows);
    // The replaced entry's old key is forgotten, so its picture is not shown for the new record.
    connect(&library, &WatermarkLibrary::entryReplaced, this, [this](int row, int oldKey) {
        m_thumbnails.remove(oldKey);
        rowChanged(row);
    });
    connect(&library, &WatermarkLibrary::entriesChanged, this, &WatermarkListModel::rowsChanged);
}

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
    return parent.isValid() ? 0 : int(list().size());
}

int WatermarkListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant WatermarkListModel::data(const QModelIndex& index, int role) const {
    // A row past the list's end gives an empty QVariant instead of reading out of range.
    if (!index.isValid() || index.row() >= list().size()) return {};
    const CWatermarkData& entry = list().at(index.row());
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
            // WMOnCheck is read as a flag: any non-zero value shows as ticked.
            return entry.WMOnCheck != 0 ? Qt::Checked : Qt::Unchecked;
        case Qt::DecorationRole: {
            // While the thumbnail list holds no picture for the key, the kind's icon stands in.
            const QPixmap thumbnail = m_thumbnails.picture(entry.ThumbIndex);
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
    if (section == 0) return tr("Watermark Name");
    if (section == 1) return tr("Style");
    return {};
}

Qt::ItemFlags WatermarkListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool WatermarkListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only tick changes on column 0 are accepted. Returning true changes nothing here: the tick
    // shown follows WMOnCheck once the pane has applied it to the library.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
    emit tickToggled(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void WatermarkListModel::rowChanged(int row) {
    rowsChanged(row, row);
}

void WatermarkListModel::rowsChanged(int first, int last) {
    // Out-of-range or reversed ranges are ignored. A valid range repaints both columns, e.g.
    // rowsChanged(2, 4) emits dataChanged from (2,0) to (4,1).
    if (first < 0 || last < first || last >= list().size()) return;
    emit dataChanged(index(first, 0), index(last, 1));
}

}  // namespace vellora::ui
