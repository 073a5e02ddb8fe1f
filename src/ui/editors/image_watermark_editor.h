#pragma once

#include "ui/editors/watermark_editor.h"

class QLineEdit;
class QPushButton;

namespace vellora::ui {

class ImageEffectPage;
class LinksPage;
class RangePage;
class SizedPlacement;

// The image watermark editor: name, picture file, and the General, Effect, Range and Links
// pages.
class ImageWatermarkEditor : public WatermarkEditor {
    Q_OBJECT
  public:
    ImageWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list, int editIndex,
                         PreviewService* previews, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* imageEdit() const { return m_image; }
    QPushButton* browseButton() const { return m_browse; }
    SizedPlacement* generalPage() const { return m_general; }
    ImageEffectPage* effectPage() const { return m_effect; }
    RangePage* rangePage() const { return m_range; }
    LinksPage* linksPage() const { return m_links; }

    // Takes a picture file as Browse does after the file dialog: refuses other kinds of file,
    // and empties the path of a picture that cannot be read.
    void choosePicture(const QString& path);

  protected:
    bool checkAndStore() override;

  private:
    SImageWM& record();
    void browse();

    QLineEdit* m_name;
    QLineEdit* m_image;
    QPushButton* m_browse;
    SizedPlacement* m_general;
    ImageEffectPage* m_effect;
    RangePage* m_range;
    LinksPage* m_links;
};

}  // namespace vellora::ui
