#pragma once

#include <QString>

class QWidget;

// The program's message boxes: caption "Vellora", the icon the situation calls for, modal to
// parent. Refused input warns, confirmations ask Yes/No, plain news informs.
namespace vellora::ui {

inline const QString kProgramCaption = QStringLiteral("Vellora");

void warn(QWidget* parent, const QString& text);
void inform(QWidget* parent, const QString& text);
// true when the user answered Yes.
bool askYesNo(QWidget* parent, const QString& text);

}  // namespace vellora::ui
