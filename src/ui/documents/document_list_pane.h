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

    const Actions& actions() const { return m_actions; }
    QToolBar* toolBar() const { return m_toolBar; }
    DocumentListView* listView() const { return m_view; }
    DocumentListModel* model() const { return m_model; }
    QMenu* contextMenu() const { return m_contextMenu; }
    EmptyListPanel* emptyListPanel() const { return m_emptyPanel; }

    // Shows every row again (after the list was imported or a run wrote its results); the
    // selection is cleared.
    void refreshList();
    // One row again, after a run wrote its result fields.
    void refreshDocument(int index);
    // The run works on this document: its row alone is selected, current and scrolled into
    // view. The preview keeps what it shows.
    void showRunningDocument(int index);

    // The document the preview shows (-1: none).
    int currentDocument() const { return m_current.isValid() ? m_current.row() : -1; }
    bool canRemove() const;
    bool canUnlock() const;
    // Status bar pane 0 ("Total N Items" / "N items selected") and pane 1 (the selected name).
    QString countText() const { return m_countText; }
    QString nameText() const { return m_nameText; }

    // The document the "Demo" link adds (by default demo.pdf of the installed data).
    void setDemoDocument(const QString& path) { m_demoDocument = path; }
    QString demoDocument() const { return m_demoDocument; }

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

    DocumentList& m_documents;
    RunFlags& m_flags;
    DocumentListModel* m_model;
    DocumentListView* m_view;
    EmptyListPanel* m_emptyPanel;
    QToolBar* m_toolBar;
    QMenu* m_contextMenu;
    Actions m_actions{};
    QString m_demoDocument;
    QString m_countText;
    QString m_nameText;
    // Goes with its document when the list is sorted or replaced.
    QPersistentModelIndex m_current;
    int m_previewShown = -1;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_settingSelection = false;
    // After a removal the status shows the total, not the row selected in place of the removed
    // ones, until the user changes the selection.
    bool m_statusShowsTotal = false;
};

}  // namespace vellora::ui
