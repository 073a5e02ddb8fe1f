/*
 * Builds the fixed-size panel for an empty document list: a bold title, a request line, and a row
 * that mixes labels with two tool buttons whose clicks are passed on as the panel's addRequested
 * and demoRequested signals. The constructor does not position the panel. placeInParent places it
 * from the parent's current size, so it has to be called again whenever that size changes for the
 * panel to stay in place.
 */
#include "ui/documents/empty_list_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellora::ui {

EmptyListPanel::EmptyListPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    // The fixed kSize (350×74) is also what placeInParent uses to centre the panel horizontally.
    setFixedSize(kSize);
    setAutoFillBackground(false);
    setAccessibleName(tr("The list is empty."));

    auto* title = new QLabel(tr("The list is empty."), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* request = new QLabel(tr("Please add PDF documents to the list."), this);

    auto* open = new QLabel(tr("Open the"), this);
    m_addButton = new QToolButton(this);
    m_addButton->setIcon(QIcon(QStringLiteral(":/documents/add-documents.svg")));
    m_addButton->setIconSize(QSize(20, 20));
    m_addButton->setAutoRaise(true);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setToolTip(tr("Add PDF documents"));
    m_addButton->setAccessibleName(tr("Add PDF documents"));
    auto* orTry = new QLabel(tr("or try the"), this);
    m_demoLink = new QToolButton(this);
    m_demoLink->setText(tr("Demo"));
    m_demoLink->setAccessibleName(tr("Demo"));
    m_demoLink->setAutoRaise(true);
    m_demoLink->setCursor(Qt::PointingHandCursor);
    QFont link = m_demoLink->font();
    link.setUnderline(true);
    m_demoLink->setFont(link);
    m_demoLink->setStyleSheet(QStringLiteral("QToolButton { color: #2F6FB3; border: none; }"));
    // Signal-to-signal connections: the clicked flag is dropped because the panel's signals take
    // no arguments.
    connect(m_addButton, &QToolButton::clicked, this, &EmptyListPanel::addRequested);
    connect(m_demoLink, &QToolButton::clicked, this, &EmptyListPanel::demoRequested);

    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(open);
    line->addWidget(m_addButton);
    line->addWidget(orTry);
    line->addWidget(m_demoLink);
    // The stretch keeps the four pieces packed together on the left instead of spreading them
    // across the panel's width.
    line->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(request);
    layout->addLayout(line);
}

void EmptyListPanel::placeInParent() {
    // With no parent there is no area to place in, and the panel keeps its current position.
    if (!parentWidget()) return;
    const QSize area = parentWidget()->size();
    // Centres horizontally, but puts the top edge 32 px above the parent's middle; for an 800×600
    // parent that gives x = 400 − 175 = 225 and y = 300 − 32 = 268.
    move(area.width() / 2 - kSize.width() / 2, area.height() / 2 - 32);
}

}  // namespace vellora::ui
