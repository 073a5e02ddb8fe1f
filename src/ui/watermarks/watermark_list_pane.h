#pragma once

#include <QWidget>

#include <QSet>

#include <optional>

#include "documents/pdf_documents_data.h"
#include "library/watermark_library.h"
#include "shell/settings.h"
#include "ui/watermarks/watermark_list_actions.h"
#include "ui/watermarks/watermark_list_views.h"
#include "ui/watermarks/watermark_preview_feed.h"

class QAbstractItemView;
class QAction;
class QListView;
class QMenu;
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
class WatermarkListModel;
class WatermarkPreviewFeed;
class WatermarkThumbnailFeed;

// The lower pane of the main window: the library of watermarks as thumbnails or as a list, with
// a tick box each, the commands that create, copy, edit, delete, move, tick, import and export
// them, and the preview of the ticked watermarks on the selected document. The library makes
// and writes every change; the pane asks for the thumbnails of the rows it shows.
class WatermarkListPane : public QWidget {
    Q_OBJECT
  public:
    using Actions = WatermarkListActions;

    // The preview service draws the document preview and the thumbnails, and serves the editors.
    WatermarkListPane(WatermarkLibrary& library, const CPDFDocmentsList& documents, RunFlags& flags,
                      PreviewService& previews, QWidget* parent = nullptr);
    ~WatermarkListPane() override;

    // Loads the library from "RunVar.ini"; done once, when the pane is first shown, unless
    // called before. The second form takes the file as the window has read it already.
    void loadWatermarks();
    void loadWatermarks(const IniFile& runVariables);

    const Actions& actions() const { return actions_; }
    QToolBar* toolBar() const { return toolBar_; }
    QListView* thumbnailView() const { return views_->thumbnailView(); }
    QTreeView* listView() const { return views_->listView(); }
    QAbstractItemView* currentView() const { return views_->currentView(); }
    // Where the row's tick box lies in the current view's viewport.
    QRect tickBoxRect(int row) const { return views_->tickBoxRect(row); }
    QMenu* contextMenu() const { return contextMenu_; }
    WatermarkListModel* model() const { return model_; }
    DocumentPreviewControl* previewControl() const { return preview_; }
    const ThumbnailImageList& thumbnails() const;

    bool isThumbnailStyle() const { return views_->isThumbnailStyle(); }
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
    int previewDocument() const { return previewFeed_->document(); }

    // Thumbnails that came back from the worker so far.
    int thumbnailsAnswered() const;

  public slots:
    void createWatermark(int kind);
    void copySelected();
    void editSelected() { editRow(views_->firstSelectedRow()); }
    void editRow(int row);
    void deleteSelected();
    void moveUp() { swapWithNeighbour(-1); }
    void moveDown() { swapWithNeighbour(1); }
    void checkAll() { checkEveryEntry(true); }
    void uncheckAll() { checkEveryEntry(false); }
    void toggleSelectedCheck();
    void importList();
    void exportList();
    void setThumbnailStyle(bool thumbnails);
    void setPreviewDocument(int index) { previewFeed_->setDocument(index); }
    // The documents were removed from the list: pictures kept of their pages are of no more use.
    void forgetDocuments() { previewFeed_->forgetDocuments(); }
    // Builds the preview again from the ticked watermarks and the preview document.
    void refreshPreview() { previewFeed_->refresh(); }

  signals:
    void statusTextsChanged(const QString& checkedText, const QString& selectedText);
    // The preview is being built again (ticks, edits, deletes, moves, imports, the document).
    void previewRefreshRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createActions();
    void buildLayout();
    void connectView(QAbstractItemView* view);
    void setTick(int row, bool ticked);
    void checkEveryEntry(bool ticked);
    // An entry just created or edited: selected, and its thumbnail made at once.
    void showEdited(int row);
    // The editor of the entry's kind; the entry as the list keeps it after OK, else nothing.
    std::optional<CWatermarkData> edit(const CWatermarkData& entry, int editIndex);
    void swapWithNeighbour(int offset);
    void updateState();
    void showContextMenu(QAbstractItemView* view, const QPoint& position);

    WatermarkLibrary& library_;
    const CPDFDocmentsList& documents_;
    RunFlags& flags_;
    PreviewService& previews_;
    WatermarkListModel* model_;
    WatermarkThumbnailFeed* thumbnailFeed_;
    QToolBar* toolBar_;
    WatermarkListViews* views_;
    DocumentPreviewControl* preview_;
    WatermarkPreviewFeed* previewFeed_;
    QMenu* contextMenu_;
    Actions actions_{};
    QString checkedText_;
    QString selectedText_;
    int checkedCount_ = 0;
};

}  // namespace vellora::ui
