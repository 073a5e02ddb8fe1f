/*
 * Builds the date/time watermark editor from General, Range and Border pages over the entry's
 * SDateTimeWM. The constructor loads every page from the record, stores General back into it,
 * binds the pages and calls recordChanged. checkAndStore writes all pages into the record, then
 * checks the name, the format and the page list, and returns false at the first check that fails.
 */
#include "ui/editors/date_time_watermark_editor.h"

#include <QComboBox>
#include <QLineEdit>

#include "ui/controls/page_range_edit.h"
#include "ui/editors/date_time_border_page.h"
#include "ui/editors/date_time_general_page.h"
#include "ui/editors/range_page.h"

namespace vellora::ui {

namespace {

// These tab indexes follow the order of the addPage calls below.
constexpr int kGeneralTab = 0;
constexpr int kRangeTab = 1;

}  // namespace

DateTimeWatermarkEditor::DateTimeWatermarkEditor(const CWatermarkData& entry,
                                                 const CWatermarkList& list, int editIndex,
                                                 PreviewService* previews, QWidget* parent)
    : WatermarkEditor(kDateTimeKind,
                      tr("Dynamic Datetime watermark - (Dynamic datetime watermark)"), entry, list,
                      editIndex, previews, parent),
      m_general(new DateTimeGeneralPage),
      m_range(new RangePage({tr("All pages"), {tr("Example: 1,2,3-5,-1")}})),
      m_border(new DateTimeBorderPage) {
    addPage(m_general, tr("General"));
    addPage(m_range, tr("Range"));
    addPage(m_border, tr("Border"));

    SDateTimeWM& r = record();
    m_general->load(r);
    m_range->loadRecord(r);
    m_border->load(r);
    // Storing General right away brings the record in line with the page (trimmed name, Format
    // index matching the text, PX/PY) before the pages are bound.
    m_general->store(r);

    bindPage(m_general, r);
    bindPage(m_range, r);
    bindPage(m_border, r);
    recordChanged();
}

SDateTimeWM& DateTimeWatermarkEditor::record() {
    return *entry().pDateTime();
}

bool DateTimeWatermarkEditor::checkAndStore() {
    SDateTimeWM& r = record();
    m_general->store(r);
    m_range->store(r);
    m_border->store(r);
    // The name is copied into the entry before the checks run, so the entry is updated even when a
    // check fails.
    entry().setName(r.Name);
    if (!checkName(m_general->nameEdit(), kGeneralTab)) return false;
    // A format made only of spaces counts as empty.
    if (r.Text.trimmed().isEmpty()) {
        return refuse(kGeneralTab, m_general->formatList(), tr("Please enter Format."));
    }
    return checkPageList(r.PageOnSel, r.PageNum, kRangeTab, m_range->listEdit());
}

}  // namespace vellora::ui
