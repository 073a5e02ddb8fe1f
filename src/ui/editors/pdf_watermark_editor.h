#pragma once

#include "preview/source_pdf_facts.h"
#include "ui/editors/watermark_editor.h"

class QLineEdit;
class QPushButton;

namespace vellora::ui {

class PdfGeneralPage;
class RangePage;

// The PDF-page watermark editor: name, source document (with its password and page count), and
// the General and Range pages.
class PdfWatermarkEditor : public WatermarkEditor {
    Q_OBJECT
  public:
    PdfWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list, int editIndex,
                       PreviewService* previews, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* pdfEdit() const { return m_pdf; }
    QPushButton* browseButton() const { return m_browse; }
    PdfGeneralPage* generalPage() const { return m_general; }
    RangePage* rangePage() const { return m_range; }
    // True while a chosen document is being opened.
    bool isOpeningSource() const { return m_opening; }

  signals:
    // A chosen document has been opened, refused or given up.
    void sourceSettled();

  protected:
    bool checkAndStore() override;

  private:
    SPDFWM& record();
    void browse();
    void openSource(const QString& path);
    void sourceOpened(const QString& path, const SourcePdfFacts& info);
    void takeSource(const QString& path, const QString& password, const SourcePdfFacts& info);
    void settle();

    QLineEdit* m_name;
    QLineEdit* m_pdf;
    QPushButton* m_browse;
    PdfGeneralPage* m_general;
    RangePage* m_range;
    bool m_opening = false;
};

}  // namespace vellora::ui
