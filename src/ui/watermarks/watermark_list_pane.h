#pragma once

#include <QWidget>

#include <QSet>

#include <optional>

#include "documents/pdf_documents_data.h"
#include "model/data_folder.h"
#include "model/watermark_data.h"
#include "model/watermark_list_changes.h"
#include "shell/run_variables_writer.h"
#include "shell/settings.h"

class QAbstractItemView;
class QAction;
class QActionGroup;
class QListView;
class QMenu;
class QStackedWidget;
class QToolBar;
class QTreeView;

namespace vellora {
class IniFile;
class PreviewService;
}  // namespace vellora

namespace vellora::ui {

class DocumentPreviewControl;
class RunFlags;
class ThumbnailImageList;
class ThumbnailRequests;
class WatermarkListModel;

// The lower pane of the main window: the library of watermarks as thumbnails or as a list, with
// a tick box each, the commands that create, copy, edit, delete, move, tick, import and export
// them, and the preview of the ticked watermarks on the selected document. Every change is
// written to "RunVar.ini" at once, on a thread of its own; a thumbnail made anew is not a change
// of the user's: its path is written with the next change, or a little later.
class WatermarkListPane : public QWidget {
    Q_OBJECT
  public:
    // The pane's commands, for the window's menus and tool bars too: menu text, tool tip (the
    // command's description) and, for Delete, a shortcut that works while the list has the focus.
    struct Actions {
        QList<QAction*> newWatermark;  // "New Text Watermark", ...: one per kind, by kind code
        QAction* copy;                 // "Copy Selected Watermark"
        QAction* edit;                 // "Edit"
        QAction* remove;               // "Delete", Delete
        QAction* moveDown;             // "Move Down"
        QAction* moveUp;               // "Move Up"
        QAction* checkAll;             // "Check all watermarks"
        QAction* uncheckAll;           // "Uncheck all watermarks"
        QAction* importList;           // "Import..."
        QAction* exportList;           // "Export..."
        QAction* viewList;             // "List" (checkable)
        QAction* viewThumbnail;        // "Thumbnail" (checkable)
        QAction* createMenu;           // "Create watermark...": the menu "Create"
        QAction* viewStyleMenu;        // "View style...": the menu "View Style"
        QAction* contextCheck;         // "Check Watermark": toggles the first selected entry's tick
    };

    // The preview service draws the document preview and the thumbnails, and serves the editors.
    WatermarkListPane(CWatermarkList& list, const SSetting& settings, DataFolder folder,
                      const CPDFDocmentsList& documents, RunFlags& flags, PreviewService& previews,
                      QWidget* parent = nullptr);
    ~WatermarkListPane() override;

    // Loads the list from "RunVar.ini"; done once, when the pane is first shown, unless called
    // before. The second form takes the file as the window has read it already.
    void loadWatermarks();
    void loadWatermarks(const IniFile& runVariables);

    const Actions& actions() const { return actions_; }
    QToolBar* toolBar() const { return toolBar_; }
    QListView* thumbnailView() const { return thumbnailView_; }
    QTreeView* listView() const { return listView_; }
    QAbstractItemView* currentView() const;
    // Where the row's tick box lies in the current view's viewport.
    QRect tickBoxRect(int row) const;
    QMenu* contextMenu() const { return contextMenu_; }
    WatermarkListModel* model() const { return model_; }
    DocumentPreviewControl* previewControl() const { return preview_; }
    const ThumbnailImageList& thumbnails() const;

    bool isThumbnailStyle() const { return thumbnailStyle_; }
    int checkedCount() const { return checkedCount_; }
    bool canEdit() const;
    bool canMoveUp() const;
    bool canMoveDown() const;
    bool canExport() const { return checkedCount_ > 0; }
    // Status bar pane 3 ("No Watermark(s) Checked" / "N Watermark(s) Checked") and pane 4 (the
    // first selected row's text).
    QString checkedText() const { return checkedText_; }
    QString selectedText() const { return selectedText_; }

    // The document whose first page the preview shows (-1: none).
    int previewDocument() const { return previewDocument_; }

    // Writes the whole list and the settings into a new "RunVar.ini" once everything written
    // before is, and waits for it (closing the program). False with *error when it failed.
    bool saveLibraryAndSettings(QString* error = nullptr);
    // Writes the thumbnail paths still waiting and waits until every write is done.
    void waitForLibraryWrites();
    // Writes of "RunVar.ini" done so far.
    int libraryWrites() const { return writer_.writes(); }
    // Thumbnails that came back from the worker so far.
    int thumbnailsAnswered() const;

  public slots:
    void createWatermark(int kind);
    void copySelected();
    void editSelected();
    void editRow(int row);
    void deleteSelected();
    void moveUp();
    void moveDown();
    void checkAll();
    void uncheckAll();
    void toggleSelectedCheck();
    void importList();
    void exportList();
    void setThumbnailStyle(bool thumbnails);
    void setPreviewDocument(int index);
    // The documents were removed from the list: pictures kept of their pages are of no more use.
    void forgetDocuments();
    // Builds the preview again from the ticked watermarks and the preview document.
    void refreshPreview();

  signals:
    void statusTextsChanged(const QString& checkedText, const QString& selectedText);
    // The preview is being built again (ticks, edits, deletes, moves, imports, the document).
    void previewRefreshRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createActions();
    void buildLayout();
    void setUpView(QAbstractItemView* view);
    QList<int> selectedRows() const;
    int firstSelectedRow() const;
    void selectOnly(int row);
    void setTick(int row, bool ticked);
    void checkEveryEntry(bool ticked);
    // The editor of the entry's kind; the entry as the list keeps it after OK, else nothing.
    std::optional<CWatermarkData> edit(const CWatermarkData& entry, int editIndex);
    void takeNewEntry(CWatermarkData entry);
    // The picture of a row being painted in the thumbnail view; asked for when there is none.
    QPixmap thumbnailFor(const QModelIndex& index);
    bool isThumbnailShown(int key) const;
    void thumbnailArrived(int key, const QString& askedPath, const QString& path,
                          const QImage& picture);
    // Posts a write of the changes, and of the thumbnail paths made since the last write.
    void writeLibrary(WatermarkListChanges changes);
    void swapWithNeighbour(int offset);
    void updateState();
    void showContextMenu(QAbstractItemView* view, const QPoint& position);

    CWatermarkList& list_;
    const SSetting& settings_;
    const DataFolder folder_;
    const CPDFDocmentsList& documents_;
    RunFlags& flags_;
    PreviewService& previews_;
    RunVariablesWriter writer_;
    // Entries (by key) whose thumbnail path changed since the last write: they go with the
    // user's next change, or when the pane closes. Writing them on their own would share the
    // list with the writer while thumbnails keep arriving, and each would then copy it whole.
    QSet<int> changedThumbnailPaths_;
    // Entries (by key) the user has just created or edited whose thumbnail is being made: its path
    // is written as soon as it arrives.
    QSet<int> editedThumbnails_;
    ThumbnailRequests* thumbnailRequests_;
    WatermarkListModel* model_;
    QToolBar* toolBar_;
    QStackedWidget* views_;
    QListView* thumbnailView_;
    QTreeView* listView_;
    DocumentPreviewControl* preview_;
    QMenu* contextMenu_;
    QMenu* createMenu_;
    QMenu* viewStyleMenu_;
    QActionGroup* styleGroup_;
    Actions actions_{};
    QString checkedText_;
    QString selectedText_;
    int checkedCount_ = 0;
    int previewDocument_ = -1;
    bool thumbnailStyle_ = true;
    bool loaded_ = false;
    bool bulk_ = false;
};

}  // namespace vellora::ui
