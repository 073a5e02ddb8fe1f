#pragma once

#include <QWidget>

#include "model/watermark_records.h"

namespace vellora::ui {

class PlacementSection;
class SizeFitSection;

// The image kind's "General" page: size or fit, and placement.
class ImageGeneralPage : public QWidget {
    Q_OBJECT
  public:
    explicit ImageGeneralPage(QWidget* parent = nullptr);

    void load(const SImageWM& r);
    void store(SImageWM& r) const;

    // Shows a picture's size in the current unit: 72 pixels to the inch, 3 to the millimetre.
    void showPictureSize(const QSize& pixels);
    void clearSize();

    SizeFitSection* size() const { return m_size; }
    PlacementSection* placement() const { return m_placement; }

  signals:
    void changed();

  private:
    PlacementSection* m_placement;
    SizeFitSection* m_size;
    bool m_loading = false;
};

}  // namespace vellora::ui
