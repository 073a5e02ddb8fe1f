#pragma once

#include <QFrame>
#include <QImage>

namespace vellora::ui {

// The picture of the selected document's first page with every ticked watermark on it, stretched
// to the control with a one-pixel black frame; white while there is no picture.
class DocumentPreviewControl : public QFrame {
    Q_OBJECT
  public:
    // The canvas the preview is drawn on stands for an A4 page.
    static constexpr QSize kCanvasSize{286, 408};

    explicit DocumentPreviewControl(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void clearPicture();
    const QImage& picture() const { return m_picture; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Where the page is drawn: the canvas's shape, as large as the control allows.
    QRect pageArea() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_picture;
};

}  // namespace vellora::ui
