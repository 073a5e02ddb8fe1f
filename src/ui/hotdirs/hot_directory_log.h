#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>

#include <deque>

#include "hotdirs/hot_folder_watcher.h"

namespace vellora::ui {

// The log of the Hot Directories window: a line for each file a watched folder finished and for
// each thing a folder reports (paused, resumed, a problem), newest at the bottom. It keeps the
// last kMaxLines lines, so that a folder watched for weeks does not fill the memory.
class HotDirectoryLog : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kMaxLines = 5000;
    enum Column { TimeColumn, FileColumn, ResultColumn, OutputColumn, ColumnCount };

    explicit HotDirectoryLog(QObject* parent = nullptr);

    void addFile(const vellora::HotFileEvent& event);
    // A line about a whole folder; `trouble` marks it as something that needs the user.
    void addFolderNote(const QString& folder, const QString& text, bool trouble);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    enum class Mark { Stamped, Failed, Note, Trouble };
    struct Line {
        QDateTime time;
        QString file;  // the path, shown by its name
        QString result;
        QString detail;
        QString output;
        QString movedTo;
        Mark mark = Mark::Note;
    };
    void append(Line line);
    QString toolTip(const Line& line) const;

    std::deque<Line> m_lines;
};

}  // namespace vellora::ui
