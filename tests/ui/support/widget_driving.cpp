#include "ui/support/widget_driving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace vellora::test {

namespace {

// Long enough for a box to come after a focus change; short enough for tests that expect none.
constexpr int kAnswerWindowMs = 400;

std::shared_ptr<ShownMessage> waitForAnswer(const std::shared_ptr<ShownMessage>& shown) {
    waitUntil([&] { return shown->shown; }, kAnswerWindowMs + 100);
    QTest::qWait(20);
    return shown;
}

}  // namespace

bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void typeInto(QLineEdit* edit, const QString& keys) {
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, keys);
}

std::shared_ptr<ShownMessage> leaveEdit(QLineEdit* edit) {
    auto shown = answerNextMessageBox(QMessageBox::Ok, kAnswerWindowMs);
    QTest::keyClick(edit, Qt::Key_Tab);
    return waitForAnswer(shown);
}

void click(QAbstractButton* button) {
    // A page just brought forward lays itself out when its posted layout request is handled.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QPoint where = button->rect().center();
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        // The indicator sits at the left; a wide box may be mostly empty space.
        where = QPoint(button->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1,
                       button->height() / 2);
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
}

void toggleGroup(QGroupBox* group) {
    group->setFocus(Qt::TabFocusReason);
    QTest::keyClick(group, Qt::Key_Space);
}

void clickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void chooseEntry(QComboBox* list, int index) {
    list->setFocus(Qt::TabFocusReason);
    QWidget* target = list->isEditable() ? static_cast<QWidget*>(list->lineEdit()) : list;
    for (int guard = 0; list->currentIndex() < index && guard < 1000; ++guard) {
        QTest::keyClick(target, Qt::Key_Down);
    }
    for (int guard = 0; list->currentIndex() > index && guard < 1000; ++guard) {
        QTest::keyClick(target, Qt::Key_Up);
    }
}

std::shared_ptr<ShownMessage> pressOk(QDialog* dialog) {
    auto shown = answerNextMessageBox(QMessageBox::Ok, kAnswerWindowMs);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QAbstractButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    return waitForAnswer(shown);
}

void answerColourDialog(const QColor& colour) {
    onNextModal([colour](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog) return;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            auto* html = qobject_cast<QLineEdit*>(label->buddy());
            if (!html || !label->text().contains(QLatin1String("HTML"))) continue;
            typeInto(html, colour.name());
            QTest::keyClick(html, Qt::Key_Return);
            return;
        }
    });
}

void answerFileDialog(const QString& path) {
    onNextModal([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        if (path.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!buttons) return;
        // As a click on the file in the dialog's list does; typing a whole path into the name
        // field races with the dialog moving to the folder as it is typed.
        dialog->selectFile(path);
        QAbstractButton* open = buttons->button(QDialogButtonBox::Open);
        if (!open) open = buttons->button(QDialogButtonBox::Save);
        if (open) QTest::mouseClick(open, Qt::LeftButton);
    });
}

}  // namespace vellora::test
