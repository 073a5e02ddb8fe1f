#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

#include "model/watermark_data.h"

namespace vellora {
class PreviewService;
}

namespace vellora::ui {

// The thumbnails the watermark pane waits for, by entry key (ThumbIndex). A row asks when it is
// painted; each key is asked for once until its picture arrives, and only a few go to the
// preview worker at a time, so that rows scrolled past while they waited are dropped before
// anything is read or rendered for them. Nothing is sent while the view keeps scrolling: rows
// flying past would only keep the worker (and, on a small machine, the window's core) busy.
class ThumbnailRequests : public QObject {
    Q_OBJECT
  public:
    // The entry of a key (null when it has gone), and whether its row is on screen now.
    using EntryOf = std::function<const CWatermarkData*(int key)>;
    using IsShown = std::function<bool(int key)>;

    ThumbnailRequests(PreviewService& previews, QString imagesFolder, EntryOf entryOf,
                      IsShown isShown, QObject* parent = nullptr);

    // A painted row: asked for while its row is still shown when the worker has room.
    void want(int key);
    // A new or edited entry: asked for at once, shown or not.
    void wantNow(int key);
    // Results that came back so far, pictures or not.
    int answered() const { return m_answered; }
    // Nothing waits to be sent and nothing is at the worker.
    bool idle() const { return m_waiting.isEmpty() && m_sent.isEmpty() && !m_settle.isActive(); }

  signals:
    // The entry's thumbnail path (a new file when the one it had was missing or unreadable) and
    // its picture (null when none could be made); askedPath is the path it had when asked.
    void arrived(int key, const QString& askedPath, const QString& path, const QImage& picture);

  private:
    struct Asked {
        int key;
        QString path;
    };
    void send(int key);
    void sendWaiting();
    void thumbnailReady(quint64 generation, int index, const QString& path, const QImage& picture);

    // The worker renders one at a time; one more waits there so that it never idles.
    static constexpr int kAtWorker = 2;
    // How long the rows must stay still before their pictures are asked for.
    static constexpr int kSettleMs = 150;
    // Painted rows kept waiting, the newest: more than any screen shows at once. The older ones
    // were scrolled past; looking at each of them again would cost the window its time.
    static constexpr int kMostWaiting = 1024;

    PreviewService& m_previews;
    const QString m_imagesFolder;
    EntryOf m_entryOf;
    IsShown m_isShown;
    QList<int> m_waiting;          // painted rows' keys, oldest first
    QSet<int> m_waitingKeys;       // the same, for look-ups
    QHash<quint64, Asked> m_sent;  // at the worker, by generation
    QSet<int> m_sentKeys;
    // Entries whose thumbnail could be neither read nor made: not asked for again.
    QSet<int> m_failed;
    int m_answered = 0;
    QTimer m_settle;  // restarted by each painted row; sends the waiting ones when it fires
};

}  // namespace vellora::ui
