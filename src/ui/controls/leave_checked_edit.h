#pragma once

#include <QLineEdit>

namespace vellora::ui {

// An edit whose text is checked when the keyboard focus leaves it. A text it can finish
// (normalise) is rewritten in place; a text it must refuse is reported with a message box, its
// wrong part selected and the focus given back, so the user mends it before going on.
//
// The report is made after the focus change has been handled, so that a click on another
// control completes; dialogs call confirmEdits() on OK so that an edit left by the click on OK
// (or not left at all, with Enter) is checked before anything is kept.
class LeaveCheckedEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit LeaveCheckedEdit(QWidget* parent = nullptr);

    // Whether leaving checks the text (on by default).
    void setCheckOnLeave(bool on) { m_checkOnLeave = on; }
    bool checkOnLeave() const { return m_checkOnLeave; }

    // Checks the text now: finishes it in place, or reports it (its tab page brought forward,
    // message, selection, focus) and returns false.
    bool confirm();

  protected:
    struct Refusal {
        QString message;  // empty: the text passes
        int selectionStart = 0;
        int selectionLength = -1;  // -1: the whole text
    };
    // Finishes an acceptable text in place, or says why it is refused.
    virtual Refusal finishText() = 0;

    void focusOutEvent(QFocusEvent* event) override;

  private:
    void reportLater(int delayMs);
    void report(const Refusal& refusal);

    bool m_checkOnLeave = true;
    bool m_reportPending = false;
};

// Confirms every enabled leave-checked edit inside root, the focused one first; the first
// refused one is brought forward (its tab page selected) and reported. False when one was
// refused.
bool confirmEdits(QWidget* root);

}  // namespace vellora::ui
