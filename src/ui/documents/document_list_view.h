#pragma once

#include <QList>
#include <QStringList>
#include <QTreeView>

namespace vellora::ui {

// The document list's view: whole rows selected, several at a time, in columns of fixed starting
// widths; takes files and folders dropped from a file manager.
class DocumentListView : public QTreeView {
    Q_OBJECT
  public:
    explicit DocumentListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The selected rows in ascending order.
    QList<int> selectedRowNumbers() const;
    // The other rows, in ascending order.
    QList<int> unselectedRowNumbers() const;
    // Selects exactly these rows (ascending) and, unless -1, makes `current` the current row
    // without selecting it by itself.
    void selectRowNumbers(const QList<int>& rows, int current);

  signals:
    // Local paths of the dropped files and folders, in the order dropped.
    void pathsDropped(const QStringList& paths);
    // The viewport has its final geometry after a resize or a change of the header.
    void viewportLaidOut();

  protected:
    void updateGeometries() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace vellora::ui
