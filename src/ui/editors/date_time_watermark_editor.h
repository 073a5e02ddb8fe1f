/*
 * Declares the date/time watermark editor. It builds on WatermarkEditor with three pages, General,
 * Range and Border, which callers reach through accessors. It overrides checkAndStore, and
 * record() gives access to the edited SDateTimeWM.
 */
#pragma once

#include "ui/editors/watermark_editor.h"

namespace vellora::ui {

class DateTimeBorderPage;
class DateTimeGeneralPage;
class RangePage;

// The dynamic date/time watermark editor: General (name and format included), Range, Border.
class DateTimeWatermarkEditor : public WatermarkEditor {
    Q_OBJECT
  public:
    DateTimeWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list, int editIndex,
                            PreviewService* previews, QWidget* parent = nullptr);

    DateTimeGeneralPage* generalPage() const { return m_general; }
    RangePage* rangePage() const { return m_range; }
    DateTimeBorderPage* borderPage() const { return m_border; }

  protected:
    bool checkAndStore() override;

  private:
    SDateTimeWM& record();

    DateTimeGeneralPage* m_general;
    RangePage* m_range;
    DateTimeBorderPage* m_border;
};

}  // namespace vellora::ui
