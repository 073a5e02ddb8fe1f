/*
 * Edits how text watermarks format the %LocalDate% and %LocalTime% macros. The date can be the
 * system long or short form or a custom pattern, and the time can be the system form or a custom
 * pattern, each pattern chosen in an editable list. load copies STextWM into the radios and lists,
 * and store writes back the choices, the pattern index and text, and the final formats. refresh
 * runs on every click or typed pattern after loading: it enables each custom list only when its
 * custom choice is checked and redraws the samples using the time the page opened.
 */
#include "ui/editors/text_date_time_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "rules/date_time_codes.h"
#include "rules/date_time_patterns.h"
#include "ui/controls/button_groups.h"
#include "ui/controls/field_label.h"

namespace vellora::ui {

namespace {

QComboBox* patternList(const QStringList& patterns, const QString& name) {
    auto* list = new QComboBox;
    // Editable with NoInsert, so a typed pattern is kept as text and never added to the entries.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);  // a typed pattern stays as typed, not completed to an entry
    list->addItems(patterns);
    nameField(list, name);
    return list;
}

// The entry a pattern list shows: a stored index, or the stored text when it is none.
void showPattern(QComboBox* list, int index, const QString& text) {
    // For example, index 2 in a five-entry list selects entry 2, while -1 or 7 clears the
    // selection and shows the stored text instead.
    if (index >= 0 && index < list->count()) {
        list->setCurrentIndex(index);
    } else {
        list->setCurrentIndex(-1);
        list->setEditText(text);
    }
}

int entryIndex(const QComboBox* list) {
    // Gives the entry equal to the current text, or -1 when the typed text matches none, so a
    // typed pattern equal to an entry is stored as that entry's index.
    return list->findText(list->currentText(), Qt::MatchExactly);
}

}  // namespace

TextDateTimePage::TextDateTimePage(QWidget* parent)
    : QWidget(parent),
      m_opened(QDateTime::currentDateTime()),
      m_dateChoices(new QButtonGroup(this)),
      m_timeChoices(new QButtonGroup(this)),
      m_datePatterns(patternList(customDatePatterns(), tr("Custom date format"))),
      m_timePatterns(patternList(customTimePatterns(), tr("Custom time format"))),
      m_dateSample(new QLabel),
      m_timeSample(new QLabel) {
    auto* note =
        new QLabel(tr("This setting use in text watermark macro\n%LocalDate% and %LocalTime%"));

    auto* dateBox = new QGroupBox(tr("Date"));
    auto* date = new QGridLayout(dateBox);
    const QStringList dateTexts = {tr("Use system long date"), tr("Use system short date"),
                                   tr("Use custom date format   (sample yyyy-dd-MM)")};
    for (int i = 0; i < dateTexts.size(); ++i) {
        auto* button = new QRadioButton(dateTexts[i]);
        // The button id equals its position, the value that load checks and store saves as
        // UseDate.
        m_dateChoices->addButton(button, i);
        date->addWidget(button, i, 0, 1, 2);
    }
    // The custom list sits in column 1, indented under the radios by column 0's 20-pixel minimum
    // width.
    date->addWidget(m_datePatterns, 3, 1);
    date->addWidget(m_dateSample, 4, 1);
    date->setColumnMinimumWidth(0, 20);
    date->setColumnStretch(1, 1);

    auto* timeBox = new QGroupBox(tr("Time"));
    auto* time = new QGridLayout(timeBox);
    const QStringList timeTexts = {tr("Use system time"), tr("Use custom time format")};
    for (int i = 0; i < timeTexts.size(); ++i) {
        auto* button = new QRadioButton(timeTexts[i]);
        m_timeChoices->addButton(button, i);
        time->addWidget(button, i, 0, 1, 2);
    }
    time->addWidget(m_timePatterns, 2, 1);
    time->addWidget(m_timeSample, 3, 1);
    time->setColumnMinimumWidth(0, 20);
    time->setColumnStretch(1, 1);
    m_dateSample->setAccessibleName(tr("Date sample"));
    m_timeSample->setAccessibleName(tr("Time sample"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(dateBox);
    layout->addWidget(timeBox);
    layout->addStretch();

    // Refreshes before emitting, so the samples and enabling are current when listeners react.
    const auto refreshed = [this] {
        if (m_loading) return;
        refresh();
        emit changed();
    };
    connect(m_dateChoices, &QButtonGroup::idClicked, this, refreshed);
    connect(m_timeChoices, &QButtonGroup::idClicked, this, refreshed);
    connect(m_datePatterns, &QComboBox::editTextChanged, this, refreshed);
    connect(m_timePatterns, &QComboBox::editTextChanged, this, refreshed);
}

void TextDateTimePage::load(const STextWM& r) {
    m_loading = true;
    // Kept so that dateFormat and timeFormat still have a choice when no radio is checked, for
    // example when the stored value has no button.
    m_storedDateChoice = r.UseDate;
    m_storedTimeChoice = r.UseTime;
    checkButton(m_dateChoices, r.UseDate);
    checkButton(m_timeChoices, r.UseTime);
    showPattern(m_datePatterns, r.DateFormat, r.strDateFormat);
    showPattern(m_timePatterns, r.TimeFormat, r.strTimeFormat);
    // Enabling is set from the record here because refresh is never called during load.
    m_datePatterns->setEnabled(r.UseDate == kCustomDate);
    m_timePatterns->setEnabled(r.UseTime == kCustomTime);
    // The samples show the record's stored formats, not formats recomputed from the choice and
    // pattern.
    m_dateSample->setText(replaceDateTimeCodes(r.FormatDate, m_opened));
    m_timeSample->setText(replaceDateTimeCodes(r.FormatTime, m_opened));
    m_loading = false;
}

QString TextDateTimePage::dateFormat() const {
    return dateFormatForChoice(checkedIdOr(m_dateChoices, m_storedDateChoice),
                               m_datePatterns->currentText());
}

QString TextDateTimePage::timeFormat() const {
    return timeFormatForChoice(checkedIdOr(m_timeChoices, m_storedTimeChoice),
                               m_timePatterns->currentText());
}

void TextDateTimePage::store(STextWM& r) const {
    // With no radio checked, the record keeps its existing choice.
    r.UseDate = checkedIdOr(m_dateChoices, r.UseDate);
    r.DateFormat = entryIndex(m_datePatterns);
    r.strDateFormat = m_datePatterns->currentText();
    r.UseTime = checkedIdOr(m_timeChoices, r.UseTime);
    r.TimeFormat = entryIndex(m_timePatterns);
    r.strTimeFormat = m_timePatterns->currentText();
    // dateFormat reads the page's controls and the loaded choice, not r, so these follow the
    // fields above only through the controls.
    r.FormatDate = dateFormat();
    r.FormatTime = timeFormat();
}

void TextDateTimePage::refresh() {
    // checkedId is -1 when no radio is checked, which disables the list.
    m_datePatterns->setEnabled(m_dateChoices->checkedId() == kCustomDate);
    m_timePatterns->setEnabled(m_timeChoices->checkedId() == kCustomTime);
    m_dateSample->setText(replaceDateTimeCodes(dateFormat(), m_opened));
    m_timeSample->setText(replaceDateTimeCodes(timeFormat(), m_opened));
}

}  // namespace vellora::ui
