#pragma once

#include "ui/editors/watermark_editor.h"

class QLineEdit;
class QMenu;
class QPushButton;

namespace vellora::ui {

class LinksPage;
class RangePage;
class TextDateTimePage;
class TextEffectPage;
class TextGeneralPage;

// The text watermark editor: name, text with its macro menu, and the General, Effect, Range,
// Links and DateTime pages.
class TextWatermarkEditor : public WatermarkEditor {
    Q_OBJECT
  public:
    TextWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list, int editIndex,
                        PreviewService* previews, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* textEdit() const { return m_text; }
    QPushButton* macroButton() const { return m_macroButton; }
    QMenu* macroMenu() const { return m_macros; }
    TextGeneralPage* generalPage() const { return m_general; }
    TextEffectPage* effectPage() const { return m_effect; }
    RangePage* rangePage() const { return m_range; }
    LinksPage* linksPage() const { return m_links; }
    TextDateTimePage* dateTimePage() const { return m_dateTime; }

  protected:
    bool checkAndStore() override;

  private:
    STextWM& record();
    void insertMacro(const QString& name);
    // The stamped text: the typed one with the date and time macros turned into their formats.
    void storeText();

    QLineEdit* m_name;
    QLineEdit* m_text;
    QPushButton* m_macroButton;
    QMenu* m_macros;
    TextGeneralPage* m_general;
    TextEffectPage* m_effect;
    RangePage* m_range;
    LinksPage* m_links;
    TextDateTimePage* m_dateTime;
};

}  // namespace vellora::ui
