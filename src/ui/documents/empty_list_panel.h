#pragma once

#include <QFrame>

class QToolButton;

namespace vellora::ui {

// Shown inside the empty document list: "The list is empty.", a request to add documents with
// the picture of the add button (a click on it adds documents) and the link "Demo", which adds
// the sample document.
class EmptyListPanel : public QFrame {
    Q_OBJECT
  public:
    static constexpr QSize kSize{350, 74};

    explicit EmptyListPanel(QWidget* parent = nullptr);

    QToolButton* addButton() const { return m_addButton; }
    QToolButton* demoLink() const { return m_demoLink; }

    // Centres the panel in its parent as the list's empty area shows it.
    void placeInParent();

  signals:
    void addRequested();
    void demoRequested();

  private:
    QToolButton* m_addButton;
    QToolButton* m_demoLink;
};

}  // namespace vellora::ui
