/*
 * Gives PageRangeEdit its keystroke filter and leave check. Only characters
 * acceptsPageListCharacter() allows can be typed. When the edit is left, checkPageList() decides
 * whether the list passes and gives the span to select.
 */
#include "ui/controls/page_range_edit.h"

#include <QValidator>

#include "rules/page_list_check.h"

namespace vellora::ui {

namespace {

class PageListCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar c : input) {
            if (!acceptsPageListCharacter(c)) return Invalid;
        }
        // Only single characters are vetted while typing; their order is judged when the edit is
        // left.
        return Acceptable;
    }
};

}  // namespace

PageRangeEdit::PageRangeEdit(QWidget* parent) : LeaveCheckedEdit(parent) {
    setValidator(new PageListCharacters(this));
}

LeaveCheckedEdit::Refusal PageRangeEdit::finishText() {
    const PageListCheck check = checkPageList(text());
    if (check.ok) return {};
    // The checker's start and length become the selection that the report shows.
    return {tr("Please enter a valid page range."), check.start, check.length};
}

}  // namespace vellora::ui
