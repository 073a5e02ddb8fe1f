#pragma once

#include <QWidget>

#include "documents/document_add_worker.h"
#include "documents/document_sort.h"
#include "documents/pdf_documents_data.h"

class QAction;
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
    // The pane's commands, for the window's menus and tool bars too. Each carries its menu text,
    // its tool tip (the command's description) and, where it has one, its shortcut, which works
    // while the list has the focus. The three context-menu entries with texts of their own do
    // what the command of the same line does.
    struct Actions {
        QAction* addDocuments;   // "Add PDF Documents"
        QAction* addFromFolder;  // "Add PDF from Folder"
        QAction* remove;         // "Remove", Delete
        QAction* clear;          // "Clear"
        QAction* unlock;         // "Unlock selected PDF documents..."
        QAction* open;           // "Open"
        QAction* openLocation;   // "Open file location"
        QAction* selectAll;      // "Select All", Ctrl+A
        QAction* deselectAll;    // "Deselect All", Ctrl+Alt+A (inverts the selection)
        QAction* contextUnlock;  // "Enter Password..."
        QAction* contextRemove;  // "Remove"
        QAction* contextClear;   // "Clear All"
    };

    DocumentListPane(CPDFDocmentsList& documents, RunFlags& flags, QWidget* parent = nullptr);
    ~DocumentListPane() override;

    const Actions& actions() const { return actions_; }
    QToolBar* toolBar() const { return toolBar_; }
    DocumentListView* listView() const { return view_; }
    DocumentListModel* model() const { return model_; }
    QMenu* contextMenu() const { return contextMenu_; }
    EmptyListPanel* emptyListPanel() const { return emptyPanel_; }

    // Rebuilds every row from the document list (after the list was imported or a run wrote
    // its results); the selection is cleared.
    void refreshList();
    // One row again, after a run wrote its result fields.
    void refreshDocument(int index);
    // The run works on this document: its row alone is selected, current and scrolled into
    // view. The preview keeps what it shows.
    void showRunningDocument(int index);

    // The document the preview shows (-1: none).
    int currentDocument() const { return current_; }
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
    void createActions();
    void buildLayout();
    QList<int> selectedRows() const;
    int firstSelectedRow() const;
    void selectRows(const QList<int>& rows, int current);
    // Finished: appends what was found, updates rows, flags and status. True unless cancelled.
    bool runAddition(const DocumentAddRequest& request, int showDelayMs);
    void setCurrentDocument(int row);
    // After the list changed under the pane: the current document at its new place, or none.
    void followCurrentDocument();
    void followSelectedCurrentRow();
    void tellPreview();
    void updateState();
    void showContextMenu(const QPoint& position);

    CPDFDocmentsList& documents_;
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
    int current_ = -1;
    QString currentKey_;  // name and path of the current document
    int previewShown_ = -1;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool settingSelection_ = false;
    // After a removal the status shows the total, not the row selected in place of the removed
    // ones, until the user changes the selection.
    bool statusShowsTotal_ = false;
};

}  // namespace vellora::ui
