// Text macros, page-number placeholders and date/time expansion on any text.
#include <QDateTime>

#include "fuzz_input.h"
#include "rules/date_time_text.h"
#include "rules/page_number_placeholders.h"
#include "rules/text_macros.h"

using namespace vellora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    TextMacroInputs inputs;
    inputs.author = input.takeText();
    inputs.title = input.takeText();
    inputs.fileName = input.takeText();
    // The year runs from 2000 to 2099, and the day is capped at 28 so that any month gives a valid
    // date.
    const QDateTime now(
        QDate(2000 + input.takeInt(0, 99), input.takeInt(1, 12), input.takeInt(1, 28)),
        QTime(input.takeInt(0, 23), input.takeInt(0, 59), input.takeInt(0, 59)));
    const int pages = input.takeInt(0, 5);
    const QString text = input.takeText();

    // stampTextFromShown gets the text with a date format and a time format. Its result is what
    // expandTextMacros expands with the inputs and that moment.
    const QString expanded = expandTextMacros(
        stampTextFromShown(text, QStringLiteral("%A,%B %d,%Y"), QStringLiteral("%#I:%M:%S %p")),
        inputs, now);
    PageNumberCounter counter;
    // Up to five pages are filled and finished in turn on one counter, so numbering carries across
    // pages.
    for (int page = 0; page < pages; ++page) {
        counter.fill(expanded);
        counter.finishPage();
    }
    // 2147483000 is 647 below INT_MAX (2147483647), so page numbers are filled close to the int
    // limit.
    fillPageNumbers(expanded, 2147483000);
    expandDateTimeText(text, now);
    return 0;
}
