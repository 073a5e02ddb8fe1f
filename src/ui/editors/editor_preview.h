#pragma once

#include <QImage>
#include <QWidget>

namespace vellora::ui {

// The editor's live preview: a page with a shadow, and on it the picture of the watermark under
// edit as the stamping code draws it.
class EditorPreview : public QWidget {
    Q_OBJECT
  public:
    explicit EditorPreview(QWidget* parent = nullptr);

    // The page area inside the widget, and the size in device pixels of a picture that fills it.
    QRect pageArea() const;
    QSize pictureSize() const;

    // A null picture shows the blank page.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    QSize sizeHint() const override;

  signals:
    // The page area changed size: a picture of the new size is wanted.
    void resized();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage m_picture;
};

}  // namespace vellora::ui
