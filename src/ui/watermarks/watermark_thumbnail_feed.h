#pragma once

#include <QObject>
#include <QPixmap>

class QListView;
class QModelIndex;

namespace vellora {
class PreviewService;
class WatermarkLibrary;
}  // namespace vellora

namespace vellora::ui {

class ThumbnailRequests;
class WatermarkListModel;

// Brings the library's thumbnails into the model: a row painted in the thumbnail view without
// its picture asks for it, the worker reads or makes it, and the library takes the path.
class WatermarkThumbnailFeed : public QObject {
    Q_OBJECT
  public:
    // `view` shows the model's rows as thumbnails; only the rows it shows are asked for.
    WatermarkThumbnailFeed(WatermarkLibrary& library, WatermarkListModel& model,
                           PreviewService& previews, QObject* parent = nullptr);
    void setView(const QListView* view) { m_view = view; }

    // The picture of a row being painted; asked for when there is none.
    QPixmap pictureFor(const QModelIndex& index);
    // A new or edited entry's: asked for at once, shown or not.
    void wantNow(int row);
    // Thumbnails that came back from the worker so far.
    int answered() const;

  private:
    bool isShown(int key) const;
    void arrived(int key, const QString& askedPath, const QString& path, const QImage& picture);

    WatermarkLibrary& m_library;
    WatermarkListModel& m_model;
    const QListView* m_view = nullptr;
    ThumbnailRequests* m_requests;
};

}  // namespace vellora::ui
