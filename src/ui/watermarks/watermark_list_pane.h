#pragma once

#include <QWidget>

#include <QSet>

#include <optional>

#include "documents/pdf_documents_data.h"
#include "library/watermark_library.h"
#include "settings/settings.h"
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

    const Actions& actions() const { return m_actions; }
    QToolBar* toolBar() const { return m_toolBar; }
    QListView* thumbnailView() const { return m_views->thumbnailView(); }
    QTreeView* listView() const { return m_views->listView(); }
    QAbstractItemView* currentView() const { return m_views->currentView(); }
    // Where the row's tick box lies in the current view's viewport.
    QRect tickBoxRect(int row) const { return m_views->tickBoxRect(row); }
    QMenu* contextMenu() const { return m_contextMenu; }
    WatermarkListModel* model() const { return m_model; }
    DocumentPreviewControl* previewControl() const { return m_preview; }
    const ThumbnailImageList& thumbnails() const;

    bool isThumbnailStyle() const { return m_views->isThumbnailStyle(); }
    int checkedCount() const { return m_checkedCount; }
    bool canEdit() const;
    bool canMoveUp() const;
    bool canMoveDown() const;
    bool canExport() const { return m_checkedCount > 0; }
    // Status bar pane 3 ("No Watermark(s) Checked" / "N Watermark(s) Checked") and pane 4 (the
    // first selected row's text).
    QString checkedText() const { return m_checkedText; }
    QString selectedText() const { return m_selectedText; }

    // The document whose first page the preview shows (-1: none).
    int previewDocument() const { return m_previewFeed->document(); }

    // Thumbnails that came back from the worker so far.
    int thumbnailsAnswered() const;

  public slots:
    void createWatermark(int kind);
    void copySelected();
    void editSelected() { editRow(m_views->firstSelectedRow()); }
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
    void setPreviewDocument(int index) { m_previewFeed->setDocument(index); }
    // The documents were removed from the list: pictures kept of their pages are of no more use.
    void forgetDocuments() { m_previewFeed->forgetDocuments(); }
    // Builds the preview again from the ticked watermarks and the preview document.
    void refreshPreview() { m_previewFeed->refresh(); }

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

    WatermarkLibrary& m_library;
    const CPDFDocmentsList& m_documents;
    RunFlags& m_flags;
    PreviewService& m_previews;
    WatermarkListModel* m_model;
    WatermarkThumbnailFeed* m_thumbnailFeed;
    QToolBar* m_toolBar;
    WatermarkListViews* m_views;
    DocumentPreviewControl* m_preview;
    WatermarkPreviewFeed* m_previewFeed;
    QMenu* m_contextMenu;
    Actions m_actions{};
    QString m_checkedText;
    QString m_selectedText;
    int m_checkedCount = 0;
};

}  // namespace vellora::ui
