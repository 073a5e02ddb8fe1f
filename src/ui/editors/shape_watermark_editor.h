/*
 * Declares the shape editor, which owns the name edit, the type list and four pages and exposes
 * each through an accessor. record() returns the shape part of the edited entry, and checkAndStore
 * overrides WatermarkEditor's version to validate and write the dialog back.
 */
#pragma once

#include "ui/editors/watermark_editor.h"

class QComboBox;
class QLineEdit;

namespace vellora::ui {

class LinksPage;
class RangePage;
class ShapeColoursPage;
class ShapePositionPage;

// The shape watermark editor: name, shape type, and the "Position and Effect", "Color and
// Lines", Range and Links pages.
class ShapeWatermarkEditor : public WatermarkEditor {
    Q_OBJECT
  public:
    ShapeWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list, int editIndex,
                         PreviewService* previews, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* typeList() const { return m_type; }
    ShapePositionPage* positionPage() const { return m_position; }
    ShapeColoursPage* coloursPage() const { return m_colours; }
    RangePage* rangePage() const { return m_range; }
    LinksPage* linksPage() const { return m_links; }

  protected:
    // Returns false when the name check or the link-and-range check fails; the pages are written
    // into the record unless the name check fails.
    bool checkAndStore() override;

  private:
    SShapeWM& record();
    void applyType();

    QLineEdit* m_name;
    QComboBox* m_type;
    ShapePositionPage* m_position;
    ShapeColoursPage* m_colours;
    RangePage* m_range;
    LinksPage* m_links;
};

}  // namespace vellora::ui
