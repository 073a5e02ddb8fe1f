#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "model/watermark_data.h"

class QDialogButtonBox;
class QLineEdit;
class QTabWidget;

namespace vellora {
class PreviewService;
}

namespace vellora::ui {

class EditorPreview;
class LinksPage;
class RangePage;
struct LinkSettings;
struct PageSelection;

// The frame the five watermark editors share: a top area, tabs hosting the kind's pages, the
// live preview on the right, OK and Cancel. It holds the copy of the entry under edit; every
// page writes its changes straight into that copy's record and asks for a new preview. OK checks
// and stores in the kind's order; Cancel changes nothing.
class WatermarkEditor : public QDialog {
    Q_OBJECT
  public:
    // Edits a copy of entry, which gets a new record of the kind when it has none of it. Its
    // name is made unique against the list at once ("(1)", "(2)", ... appended), accepting the
    // entry's own name at editIndex.
    WatermarkEditor(int kind, const QString& title, const CWatermarkData& entry,
                    const CWatermarkList& list, int editIndex, PreviewService* previews,
                    QWidget* parent = nullptr);
    ~WatermarkEditor() override;

    // The entry as edited: its kind's record filled, WMName equal to its Name.
    CWatermarkData editedEntry() const;
    // The thumbnail written on OK (shape and PDF kinds); empty otherwise.
    const QString& thumbPath() const { return m_thumbPath; }
    // The folder that thumbnail goes to: the images folder of the window's data folder. None
    // set, no thumbnail is written (the list makes one later).
    void setThumbnailFolder(const QString& folder) { m_thumbnailFolder = folder; }

    QTabWidget* tabs() const { return m_tabs; }
    EditorPreview* preview() const { return m_preview; }

    void accept() override;
    void reject() override;

    // True while OK waits for the thumbnail.
    bool isFinishing() const { return m_thumbnailRequest != 0; }

  protected:
    // The record under edit.
    CWatermarkData& entry() { return m_entry; }
    const CWatermarkList& list() const { return m_list; }
    int editIndex() const { return m_editIndex; }

    void setTopArea(QWidget* top);
    int addPage(QWidget* page, const QString& label);

    // A page changed the record: ask for a new picture (once per turn of the event loop).
    void recordChanged();

    // The shape and PDF kinds keep a thumbnail written when OK has passed its checks.
    void setWritesThumbnail(bool on) { m_writesThumbnail = on; }

    // Writes every change of a page into the record (then runs `after`, if given) and asks for
    // a new picture.
    template <class Page, class Record>
    void bindPage(Page* page, Record& r, std::function<void()> after = {}) {
        connect(page, &Page::changed, this, [this, page, &r, after] {
            page->store(r);
            if (after) after();
            recordChanged();
        });
    }

    // The checks and stores of the kind, in its order; false keeps the dialog open.
    virtual bool checkAndStore() = 0;

    // Shows a refusal: brings the tab forward (when tab >= 0), shows the message and puts the
    // focus on the control. Always false.
    bool refuse(int tab, QWidget* focus, const QString& message);
    // The name checks (blank, taken by another entry) on the trimmed name.
    bool checkName(QLineEdit* nameEdit, int tab = -1);
    // A missing page list with "Page No." chosen.
    bool checkPageList(int onList, const QString& list, int tab, QWidget* listEdit);
    // The checks after the pages are stored, for the kinds with a link: a missing web address
    // or other PDF of an applied link, then a missing page list.
    bool checkLinkAndRange(const LinkSettings& link, LinksPage* links, int linksTab,
                           const PageSelection& pages, RangePage* range, int rangeTab);

    void setThumbPath(const QString& path) { m_thumbPath = path; }

    void showEvent(QShowEvent* event) override;

  private:
    // Tab follows the layout: the top area, the tabs and their pages in order, the preview,
    // then OK and Cancel.
    void orderFocusChain();
    // Sizes the dialog to its content, within the screen it opens on.
    void fitToScreen();
    void requestPreview();
    void pictureReady(int view, quint64 generation, const QImage& picture);
    // Asks the preview service for the thumbnail and closes with OK once it is written.
    void finishWithThumbnail();
    void thumbnailReady(quint64 generation, const QString& path);

    CWatermarkData m_entry;
    CWatermarkList m_list;
    int m_editIndex;
    PreviewService* m_previews;
    QString m_thumbPath;
    QString m_thumbnailFolder;
    QTabWidget* m_tabs;
    EditorPreview* m_preview;
    QWidget* m_topSlot;
    QWidget* m_leftColumn;
    QWidget* m_body;  // the scrolling area around the top area, the tabs and the preview
    QDialogButtonBox* m_buttons;
    bool m_previewPending = false;
    int m_view;
    bool m_writesThumbnail = false;
    quint64 m_thumbnailRequest = 0;  // the thumbnail awaited before closing, if any
    bool m_focusChainOrdered = false;
};

// The texts of the refusals every kind shares, shown through WatermarkEditor::tr().
namespace refusals {
inline constexpr const char* kNoName =
    QT_TRANSLATE_NOOP("vellora::ui::WatermarkEditor", "Please enter watermark name.");
inline constexpr const char* kNameTaken = QT_TRANSLATE_NOOP(
    "vellora::ui::WatermarkEditor",
    "A watermark with the name you specified already exists.\r\nPlease enter a different "
    "watermark name.");
inline constexpr const char* kNoPageList =
    QT_TRANSLATE_NOOP("vellora::ui::WatermarkEditor", "Please enter Page No.");
inline constexpr const char* kNoUrl =
    QT_TRANSLATE_NOOP("vellora::ui::WatermarkEditor", "Please enter URL.");
inline constexpr const char* kNoPdf =
    QT_TRANSLATE_NOOP("vellora::ui::WatermarkEditor", "Please select a PDF document.");
}  // namespace refusals

}  // namespace vellora::ui
