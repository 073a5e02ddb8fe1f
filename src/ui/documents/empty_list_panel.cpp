#include "ui/documents/empty_list_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellora::ui {

EmptyListPanel::EmptyListPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setFixedSize(kSize);
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("The list is empty."));

    auto* title = new QLabel(QStringLiteral("The list is empty."), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* request = new QLabel(QStringLiteral("Please add PDF documents to the list."), this);

    auto* open = new QLabel(QStringLiteral("Open the"), this);
    addButton_ = new QToolButton(this);
    addButton_->setIcon(QIcon(QStringLiteral(":/documents/add-documents.svg")));
    addButton_->setIconSize(QSize(20, 20));
    addButton_->setAutoRaise(true);
    addButton_->setCursor(Qt::PointingHandCursor);
    addButton_->setToolTip(QStringLiteral("Add PDF documents"));
    addButton_->setAccessibleName(QStringLiteral("Add PDF documents"));
    auto* orTry = new QLabel(QStringLiteral("or try the"), this);
    demoLink_ = new QToolButton(this);
    demoLink_->setText(QStringLiteral("Demo"));
    demoLink_->setAccessibleName(QStringLiteral("Demo"));
    demoLink_->setAutoRaise(true);
    demoLink_->setCursor(Qt::PointingHandCursor);
    QFont link = demoLink_->font();
    link.setUnderline(true);
    demoLink_->setFont(link);
    demoLink_->setStyleSheet(QStringLiteral("QToolButton { color: #2F6FB3; border: none; }"));
    connect(addButton_, &QToolButton::clicked, this, &EmptyListPanel::addRequested);
    connect(demoLink_, &QToolButton::clicked, this, &EmptyListPanel::demoRequested);

    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(open);
    line->addWidget(addButton_);
    line->addWidget(orTry);
    line->addWidget(demoLink_);
    line->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(request);
    layout->addLayout(line);
}

void EmptyListPanel::placeInParent() {
    if (!parentWidget()) return;
    const QSize area = parentWidget()->size();
    move(area.width() / 2 - kSize.width() / 2, area.height() / 2 - 32);
}

}  // namespace vellora::ui
