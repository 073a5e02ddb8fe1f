#pragma once

#include <QObject>

namespace vellora::ui {

// The three flags of the main window that decide whether the actions can run: the document pane
// keeps HasDocuments, the watermark pane HasCheckedWatermark, and CanRun holds while both do.
// One instance per window, shared by both panes; the window enables its action commands from it.
class RunFlags : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    bool hasDocuments() const { return hasDocuments_; }
    bool hasCheckedWatermark() const { return hasCheckedWatermark_; }
    bool canRun() const { return hasDocuments_ && hasCheckedWatermark_; }

    void setHasDocuments(bool value);
    void setHasCheckedWatermark(bool value);

  signals:
    // After any of the three flags changed.
    void changed();

  private:
    bool hasDocuments_ = false;
    bool hasCheckedWatermark_ = false;
};

}  // namespace vellora::ui
