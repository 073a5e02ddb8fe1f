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

    bool hasDocuments() const { return m_hasDocuments; }
    bool hasCheckedWatermark() const { return m_hasCheckedWatermark; }
    bool canRun() const { return m_hasDocuments && m_hasCheckedWatermark; }

    void setHasDocuments(bool value);
    void setHasCheckedWatermark(bool value);

  signals:
    // After any of the three flags changed.
    void changed();

  private:
    bool m_hasDocuments = false;
    bool m_hasCheckedWatermark = false;
};

}  // namespace vellora::ui
