#pragma once

#include <QDateTime>
#include <QWidget>

#include "model/watermark_records.h"

class QButtonGroup;
class QComboBox;
class QLabel;

namespace vellora::ui {

// The text kind's "DateTime" page: how "%LocalDate%" and "%LocalTime%" are written, with a
// sample of each made from the time the page was opened.
class TextDateTimePage : public QWidget {
    Q_OBJECT
  public:
    explicit TextDateTimePage(QWidget* parent = nullptr);

    void load(const STextWM& r);
    void store(STextWM& r) const;

    // The strftime formats of the current choices.
    QString dateFormat() const;
    QString timeFormat() const;

    QButtonGroup* dateChoices() const { return m_dateChoices; }
    QButtonGroup* timeChoices() const { return m_timeChoices; }
    QComboBox* datePatterns() const { return m_datePatterns; }
    QComboBox* timePatterns() const { return m_timePatterns; }
    QLabel* dateSample() const { return m_dateSample; }
    QLabel* timeSample() const { return m_timeSample; }

  signals:
    void changed();

  private:
    void refresh();

    QDateTime m_opened;
    QButtonGroup* m_dateChoices;
    QButtonGroup* m_timeChoices;
    QComboBox* m_datePatterns;
    QComboBox* m_timePatterns;
    QLabel* m_dateSample;
    QLabel* m_timeSample;
    int m_storedDateChoice = 0;
    int m_storedTimeChoice = 0;
    bool m_loading = false;
};

}  // namespace vellora::ui
