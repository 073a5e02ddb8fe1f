#pragma once

#include <QSplitter>

namespace vellora::ui {

// A vertical splitter whose divider can be grabbed and dragged only while the pointer is within
// a band of the splitter's height (device-independent pixels, both ends included). Elsewhere a
// drag does nothing, so the upper pane never grows or shrinks beyond the band.
class BandedSplitter : public QSplitter {
    Q_OBJECT
  public:
    BandedSplitter(int bandTop, int bandBottom, QWidget* parent = nullptr);

    int bandTop() const { return m_bandTop; }
    int bandBottom() const { return m_bandBottom; }

  protected:
    QSplitterHandle* createHandle() override;

  private:
    int m_bandTop;
    int m_bandBottom;
};

}  // namespace vellora::ui
