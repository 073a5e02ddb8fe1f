#pragma once

#include <QStringList>
#include <QTreeView>

namespace vellora::ui {

// The document list's view: takes files and folders dropped from a file manager.
class DocumentListView : public QTreeView {
    Q_OBJECT
  public:
    explicit DocumentListView(QWidget* parent = nullptr);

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
