#include "ui/editors/watermark_editor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "preview/preview_service.h"
#include "ui/common/message_boxes.h"
#include "ui/controls/leave_checked_edit.h"
#include "ui/controls/page_range_edit.h"
#include "ui/editors/editor_body_scroll_area.h"
#include "ui/editors/editor_preview.h"
#include "ui/editors/links_page.h"
#include "ui/editors/range_page.h"

namespace vellora::ui {

namespace {

// Only one editor is open at a time, but each takes a view of its own.
int nextEditorView() {
    static int view = kFirstEditorView;
    return view++;
}

// A window manager's title bar and borders, for a window not yet shown.
constexpr QMargins kAssumedFrame(4, 32, 4, 4);

}  // namespace

WatermarkEditor::WatermarkEditor(int kind, const QString& title, const CWatermarkData& entry,
                                 const CWatermarkList& list, int editIndex,
                                 PreviewService* previews, QWidget* parent)
    : QDialog(parent),
      m_entry(entry),
      m_list(list),
      m_editIndex(editIndex),
      m_previews(previews),
      m_tabs(new QTabWidget),
      m_preview(new EditorPreview),
      m_topSlot(new QWidget),
      m_view(nextEditorView()) {
    setWindowTitle(title);
    if (m_entry.WMType() != kind) m_entry.SetType(kind);
    m_entry.setName(uniqueWatermarkName(m_list, m_entry.recordName(), m_editIndex));

    if (m_previews) {
        connect(m_previews, &PreviewService::pictureReady, this, &WatermarkEditor::pictureReady);
        connect(m_previews, &PreviewService::thumbnailReady, this,
                [this](quint64 generation, int, const QString& path) {
                    thumbnailReady(generation, path);
                });
    }
    connect(m_preview, &EditorPreview::resized, this, &WatermarkEditor::recordChanged);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &WatermarkEditor::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &WatermarkEditor::reject);

    auto* topLayout = new QVBoxLayout(m_topSlot);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_leftColumn = new QWidget;
    auto* left = new QVBoxLayout(m_leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(m_topSlot);
    left->addWidget(m_tabs, 1);
    // The top area and the pages scroll on a small screen; OK and Cancel stay in view.
    auto* content = new QWidget;
    auto* body = new QHBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_leftColumn, 1);
    body->addWidget(m_preview);
    auto* layout = new QVBoxLayout(this);
    m_body = new EditorBodyScrollArea(content);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_buttons);
}

WatermarkEditor::~WatermarkEditor() = default;

CWatermarkData WatermarkEditor::editedEntry() const {
    CWatermarkData out = m_entry;
    out.WMName = out.recordName();
    return out;
}

void WatermarkEditor::setTopArea(QWidget* top) {
    m_topSlot->layout()->addWidget(top);
}

int WatermarkEditor::addPage(QWidget* page, const QString& label) {
    return m_tabs->addTab(page, label);
}

void WatermarkEditor::showEvent(QShowEvent* event) {
    if (!m_focusChainOrdered) {
        orderFocusChain();
        m_focusChainOrdered = true;
        fitToScreen();
    }
    QDialog::showEvent(event);  // centres the dialog, as sized, over its parent
}

void WatermarkEditor::fitToScreen() {
    // The pages never get less than the room they ask for (edits would cut their values off);
    // only the preview may shrink. What the screen cannot hold scrolls.
    m_leftColumn->setMinimumSize(m_leftColumn->sizeHint());
    m_body->updateGeometry();
    if (testAttribute(Qt::WA_Resized)) return;  // a size the caller chose
    QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (!shownOn) return;
    // Qt would open a window at no more than two thirds of the screen; an editor takes what it
    // needs, up to the whole of the screen's free area, title bar included.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) frame = kAssumedFrame;
    const QSize room = shownOn->availableGeometry().size().shrunkBy(frame);
    resize(sizeHint().boundedTo(room));
}

void WatermarkEditor::orderFocusChain() {
    // A widget joins the window's focus chain when it is placed in the window, so the kinds'
    // top areas and pages, placed after the frame was built, would come after OK and Cancel.
    const QList<QWidget*> sections = {m_topSlot, m_tabs, m_preview, m_buttons};
    const auto placeOf = [&](QWidget* w) -> std::pair<int, int> {
        for (int section = 0; section < sections.size(); ++section) {
            if (sections[section] != w && !sections[section]->isAncestorOf(w)) continue;
            int page = -1;  // the tab bar comes before the pages
            for (int i = 0; section == 1 && i < m_tabs->count(); ++i) {
                if (m_tabs->widget(i)->isAncestorOf(w)) page = i;
            }
            return {section, page};
        }
        return {int(sections.size()), 0};
    };
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (!w->focusProxy() && (w->focusPolicy() & Qt::TabFocus)) chain << w;
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [&](QWidget* a, QWidget* b) { return placeOf(a) < placeOf(b); });
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void WatermarkEditor::recordChanged() {
    if (m_previewPending) return;
    m_previewPending = true;
    QTimer::singleShot(0, this, &WatermarkEditor::requestPreview);
}

void WatermarkEditor::requestPreview() {
    m_previewPending = false;
    if (!m_previews || !m_preview->isVisible()) return;
    m_previews->requestEditorPreview(m_view, editedEntry(), m_preview->pictureSize());
}

void WatermarkEditor::pictureReady(int view, quint64, const QImage& picture) {
    // Only the newest request of the view is delivered.
    if (view == m_view) m_preview->setPicture(picture);
}

void WatermarkEditor::accept() {
    if (isFinishing()) return;
    // An edit left for OK (or not left, with Enter) is checked first, as leaving it would.
    if (!confirmEdits(this)) return;
    if (!checkAndStore()) return;
    if (m_writesThumbnail && m_previews && !m_thumbnailFolder.isEmpty()) {
        finishWithThumbnail();
        return;
    }
    QDialog::accept();
}

void WatermarkEditor::reject() {
    // The thumbnail on its way belongs to an accepted definition; let it arrive.
    if (isFinishing()) return;
    QDialog::reject();
}

void WatermarkEditor::finishWithThumbnail() {
    CWatermarkData thumbnailed = editedEntry();
    thumbnailed.WMThumPath.clear();  // a new file for the new definition
    setCursor(Qt::BusyCursor);
    m_buttons->setEnabled(false);
    m_thumbnailRequest = m_previews->requestThumbnails({thumbnailed}, m_thumbnailFolder);
}

void WatermarkEditor::thumbnailReady(quint64 generation, const QString& path) {
    if (generation != m_thumbnailRequest) return;
    m_thumbnailRequest = 0;
    unsetCursor();
    m_buttons->setEnabled(true);
    // A thumbnail that could not be written leaves thumbPath empty; the list makes one later.
    m_thumbPath = path;
    QDialog::accept();
}

bool WatermarkEditor::refuse(int tab, QWidget* focus, const QString& message) {
    if (tab >= 0) m_tabs->setCurrentIndex(tab);
    warn(this, message);
    activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
    return false;
}

bool WatermarkEditor::checkName(QLineEdit* nameEdit, int tab) {
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty()) return refuse(tab, nameEdit, WatermarkEditor::tr(refusals::kNoName));
    const int found = findByName(m_list, name);
    if (found != -1 && found != m_editIndex)
        return refuse(tab, nameEdit, WatermarkEditor::tr(refusals::kNameTaken));
    return true;
}

bool WatermarkEditor::checkPageList(int onList, const QString& list, int tab, QWidget* listEdit) {
    if (onList == 1 && list.trimmed().isEmpty()) {
        return refuse(tab, listEdit, WatermarkEditor::tr(refusals::kNoPageList));
    }
    return true;
}

bool WatermarkEditor::checkLinkAndRange(const LinkSettings& link, LinksPage* links, int linksTab,
                                        const PageSelection& pages, RangePage* range,
                                        int rangeTab) {
    if (link.apply && link.kind == 0 && link.web.trimmed().isEmpty()) {
        return refuse(linksTab, links->urlEdit(), WatermarkEditor::tr(refusals::kNoUrl));
    }
    if (link.apply && link.kind == 2 && link.pdfPath.trimmed().isEmpty()) {
        return refuse(linksTab, links->pathEdit(), WatermarkEditor::tr(refusals::kNoPdf));
    }
    return checkPageList(pages.onList, pages.list, rangeTab, range->listEdit());
}

}  // namespace vellora::ui
