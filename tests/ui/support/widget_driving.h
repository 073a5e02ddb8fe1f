#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "ui/support/modal_answers.h"

class QAbstractButton;
class QComboBox;
class QDialog;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QWidget;

// Driving real widgets as a user does: keys into edits, clicks on buttons and tick boxes,
// entries chosen with the arrow keys, and the standard dialogs answered by typing into them.
namespace vellora::test {

// Shows a top-level widget and waits until it is the active window.
bool showActive(QWidget* window);

// Gives the edit the focus, clears it and types keys.
void typeInto(QLineEdit* edit, const QString& keys);

// Tabs out of an edit, answers a message box if one comes, and returns what it showed. Waits
// until no answer is pending any more.
std::shared_ptr<ShownMessage> leaveEdit(QLineEdit* edit);

// Clicks a push button, tick box or radio button where its indicator or text is.
void click(QAbstractButton* button);

// Toggles the tick box in the title of a checkable group box from the keyboard.
void toggleGroup(QGroupBox* group);

// Brings a page of a tab control forward by clicking its tab.
void clickTab(QTabWidget* tabs, int index);

// Moves a drop-down list to an entry with the arrow keys.
void chooseEntry(QComboBox* list, int index);

// Clicks OK (the dialog's default button) and answers the message box that may come; returns
// what it showed.
std::shared_ptr<ShownMessage> pressOk(QDialog* dialog);

// The next colour dialog gets colour typed into its "HTML:" field and is accepted.
void answerColourDialog(const QColor& colour);

// The next file dialog gets path typed as the file name and is accepted; an empty path cancels.
void answerFileDialog(const QString& path);

}  // namespace vellora::test
