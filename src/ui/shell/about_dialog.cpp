#include "ui/shell/about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "ui/shell/program_icon.h"
#include "ui/shell/web_addresses.h"

namespace vellora::ui {

namespace {

// Both the address and the shown text are HTML-escaped before they go into the anchor; a click or
// keyboard activation opens the link through openUrl, and the accessible name is the shown text.
QLabel* linkLine(const QString& shown, const QString& address, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#0000FF\">%2</a>")
                                 .arg(address.toHtmlEscaped(), shown.toHtmlEscaped()),
                             parent);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAccessibleName(shown);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { openUrl(link); });
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About"));
    // Turns off the context-help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(64, 64));
    icon->setAccessibleName(tr("Vellora icon"));
    auto* name = new QLabel(QStringLiteral("Vellora"), this);
    QFont bigger = name->font();
    // The name is 1.6 times the label's point size and bold: 9 pt becomes 14.4 pt.
    bigger.setPointSizeF(bigger.pointSizeF() * 1.6);
    bigger.setBold(true);
    name->setFont(bigger);
    auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(VELLORA_VERSION)), this);
    auto* copyright = new QLabel(QStringLiteral(VELLORA_COPYRIGHT), this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("O&K"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    ok->setAccessibleName(tr("OK"));
    // The only button has the accept role; Escape still closes the dialog through QDialog's own
    // reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(16);
    // The icon spans rows 0 to 4, beside all five text lines, and is kept at their top.
    layout->addWidget(icon, 0, 0, 5, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(copyright, 2, 1);
    layout->addWidget(linkLine(kWebSite, kWebSite, this), 3, 1);
    // Prefixing "mailto:" makes the support address a mail link while the shown text stays the
    // bare address.
    layout->addWidget(linkLine(kSupportEmail, QStringLiteral("mailto:") + kSupportEmail, this), 4,
                      1);
    layout->addWidget(buttons, 5, 0, 1, 2);
    // With a fixed size constraint the dialog takes its content's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace vellora::ui
