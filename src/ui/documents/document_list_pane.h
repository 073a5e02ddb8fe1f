#pragma once

#include <QPersistentModelIndex>
#include <QWidget>

#include "documents/document_add_worker.h"
#include "documents/document_list.h"
#include "ui/documents/document_list_actions.h"

class QMenu;
class QToolBar;

namespace vellora::ui {

class DocumentListModel;
class DocumentListView;
class EmptyListPanel;
class RunFlags;

// The upper pane of the main window: the document list with its six columns, adding (file
// dialog, drop, folder search, the empty list's panel), unlocking, removing, clearing, sorting,
// selecting and opening documents. It keeps HasDocuments in the window's flags, publishes its
// two status texts, and tells the preview which document to show.
class DocumentListPane : public QWidget {
    Q_OBJECT
  public:
    // The pane's commands; their shortcuts work while the list has the focus.
    using Actions = DocumentListActions;

    DocumentListPane(DocumentList& documents, RunFlags& flags, QWidget* parent = nullptr);
    ~DocumentListPane() override;

    const Actions& actions() const { return actions_; }
    QToolBar* toolBar() const { return toolBar_; }
    DocumentListView* listView() const { return view_; }
    DocumentListModel* model() const { return model_; }
    QMenu* contextMenu() const { return contextMenu_; }
    EmptyListPanel* emptyListPanel() const { return emptyPanel_; }

    // Shows every row again (after the list was imported or a run wrote its results); the
    // selection is cleared.
    void refreshList();
    // One row again, after a run wrote its result fields.
    void refreshDocument(int index);
    // The run works on this document: its row alone is selected, current and scrolled into
    // view. The preview keeps what it shows.
    void showRunningDocument(int index);

    // The document the preview shows (-1: none).
    int currentDocument() const { return current_.isValid() ? current_.row() : -1; }
    bool canRemove() const;
    bool canUnlock() const;
    // Status bar pane 0 ("Total N Items" / "N items selected") and pane 1 (the selected name).
    QString countText() const { return countText_; }
    QString nameText() const { return nameText_; }

    // The document the "Demo" link adds (by default demo.pdf of the installed data).
    void setDemoDocument(const QString& path) { demoDocument_ = path; }
    QString demoDocument() const { return demoDocument_; }

    // Adds files and folders as a drop does (folders are searched with their subfolders for
    // "*.pdf"; other files must end in ".pdf"), or as the file dialog does.
    void addPaths(const QStringList& paths, bool fromDrop);

  public slots:
    void addDocuments();
    void addFromFolder();
    void addDemoDocument();
    void removeSelected();
    void clearAll();
    void unlockSelected();
    void openSelected();
    void openSelectedLocation();
    void selectAll();
    void invertSelection();
    void sortByColumn(int column);

  signals:
    // The preview is to show this document's first page (-1: none).
    void previewDocumentChanged(int index);
    // Every document left the list: pictures kept of them are of no more use.
    void documentsCleared();
    void statusTextsChanged(const QString& countText, const QString& nameText);

  private:
    void connectActions();
    void buildLayout();
    int firstSelectedRow() const;
    void selectRows(const QList<int>& rows, int current);
    // Finished: appends what was found, updates rows, flags and status. True unless cancelled.
    bool runAddition(const DocumentAddRequest& request, int showDelayMs);
    void setCurrentDocument(int row);
    void followSelectedCurrentRow();
    void tellPreview();
    void updateState();
    void showContextMenu(const QPoint& position);

    DocumentList& documents_;
    RunFlags& flags_;
    DocumentListModel* model_;
    DocumentListView* view_;
    EmptyListPanel* emptyPanel_;
    QToolBar* toolBar_;
    QMenu* contextMenu_;
    Actions actions_{};
    QString demoDocument_;
    QString countText_;
    QString nameText_;
    // Goes with its document when the list is sorted or replaced.
    QPersistentModelIndex current_;
    int previewShown_ = -1;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool settingSelection_ = false;
    // After a removal the status shows the total, not the row selected in place of the removed
    // ones, until the user changes the selection.
    bool statusShowsTotal_ = false;
};

}  // namespace vellora::ui
