#pragma once

#include "ui/controls/leave_checked_edit.h"

namespace vellora::ui {

// An edit for a page list such as "1,7,10-15,-1,-2". It takes digits, commas and hyphens only;
// leaving it with a list that breaks the page-list rules says "Please enter a valid page range.",
// selects the wrong part and takes the focus back. A blank list passes: the page that owns the
// edit reports a missing list itself.
class PageRangeEdit : public LeaveCheckedEdit {
    Q_OBJECT
  public:
    explicit PageRangeEdit(QWidget* parent = nullptr);

  protected:
    Refusal finishText() override;
};

}  // namespace vellora::ui
