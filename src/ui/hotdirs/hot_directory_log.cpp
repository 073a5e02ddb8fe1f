/*
 * A flat table model over a deque of log lines that holds at most kMaxLines. addFile turns a
 * finished file into a line, and addFolderNote does the same for a folder message. Both go through
 * append(), which drops the oldest row before adding the new one at the bottom. data() shows the
 * result icon from the line's mark, gives file lines only the file name and folder notes the whole
 * path, and puts the full details in every row's tooltip.
 */
#include "ui/hotdirs/hot_directory_log.h"

#include <QFileInfo>
#include <QIcon>
#include <QStringList>

namespace vellora::ui {

HotDirectoryLog::HotDirectoryLog(QObject* parent) : QAbstractTableModel(parent) {}

// A Succeeded outcome gives the Stamped mark; any other outcome is logged as Failed.
void HotDirectoryLog::addFile(const HotFileEvent& event) {
    Line line;
    line.time = QDateTime::currentDateTime();
    line.file = event.file;
    line.result = event.note;
    line.detail = event.detail;
    line.output = event.output;
    line.movedTo = event.movedTo;
    line.mark = event.outcome == DocumentOutcome::Succeeded ? Mark::Stamped : Mark::Failed;
    append(std::move(line));
}

// A folder line has no detail, output or moved-to path, so the Output column and the tooltip show
// only its text.
void HotDirectoryLog::addFolderNote(const QString& folder, const QString& text, bool trouble) {
    Line line;
    line.time = QDateTime::currentDateTime();
    line.file = folder;
    line.result = text;
    line.mark = trouble ? Mark::Trouble : Mark::Note;
    append(std::move(line));
}

// At kMaxLines the oldest row is removed and reported before the insert, so views never see more
// rows than the deque holds; when full, the new row is 4999.
void HotDirectoryLog::append(Line line) {
    if (m_lines.size() >= size_t(kMaxLines)) {
        beginRemoveRows({}, 0, 0);
        m_lines.pop_front();
        endRemoveRows();
    }
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.push_back(std::move(line));
    endInsertRows();
}

int HotDirectoryLog::rowCount(const QModelIndex& parent) const {
    // Flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int HotDirectoryLog::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Full path first, then the result with ": detail" if there is one, then the output and moved-to
// lines when set; a failed file with detail "locked" reads "path\nFailed: locked".
QString HotDirectoryLog::toolTip(const Line& line) const {
    QStringList parts{line.file, line.detail.isEmpty()
                                     ? line.result
                                     : line.result + QStringLiteral(": ") + line.detail};
    if (!line.output.isEmpty()) parts << tr("Stamped file: %1").arg(line.output);
    if (!line.movedTo.isEmpty()) parts << tr("Original moved to: %1").arg(line.movedTo);
    return parts.join(QLatin1Char('\n'));
}

QVariant HotDirectoryLog::data(const QModelIndex& index, int role) const {
    // Guards against an index the view still holds after rows changed.
    if (!index.isValid() || index.row() >= int(m_lines.size())) return {};
    const Line& line = m_lines[size_t(index.row())];
    if (role == Qt::ToolTipRole) return toolTip(line);
    // Icons appear only in the Result column: the processed icon for stamped, the failed icon for
    // failed files and folder trouble, none for plain notes.
    if (role == Qt::DecorationRole && index.column() == ResultColumn) {
        switch (line.mark) {
            case Mark::Stamped:
                return QIcon(QStringLiteral(":/documents/document-processed.svg"));
            case Mark::Failed:
            case Mark::Trouble:
                return QIcon(QStringLiteral(":/documents/document-failed.svg"));
            case Mark::Note:
                break;
        }
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case TimeColumn:
            return line.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case FileColumn:
            // Files show only their name; folder notes show the full folder path.
            return line.mark == Mark::Stamped || line.mark == Mark::Failed
                       ? QFileInfo(line.file).fileName()
                       : line.file;
        case ResultColumn:
            return line.result;
        // With output "/in/a.pdf" equal to the file and movedTo "/done/a.pdf", the column shows
        // "/done/a.pdf"; with output "/out/a.pdf" it shows that.
        case OutputColumn:
            // Stamped in place, the stamped file is the original: where it went, if it moved.
            return line.output.isEmpty() || (line.output == line.file && !line.movedTo.isEmpty())
                       ? line.movedTo
                       : line.output;
    }
    return {};
}

QVariant HotDirectoryLog::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the column captions are given; rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case TimeColumn:
            return tr("Time");
        case FileColumn:
            return tr("File");
        case ResultColumn:
            return tr("Result");
        case OutputColumn:
            return tr("Output, or where the file went");
    }
    return {};
}

}  // namespace vellora::ui
