/*
 * Tests the text-macro expansion and page-number stamping rules against one fixed moment and one
 * set of document details. expandTextMacros turns document-information macros, signs and date/time
 * codes into text in one pass. It leaves each page-number macro as a placeholder that
 * PageNumberCounter::fill later replaces page by page. The counter advances only through
 * finishPage, and only after a page whose text held a placeholder. stampTextFromShown runs before
 * expansion and swaps the local date and time macros for the chosen format codes.
 */
#include "rules/text_macros.h"

#include <gtest/gtest.h>

#include "qstring_printing.h"

#include <QDateTime>

#include "rules/date_time_patterns.h"
#include "rules/page_list.h"
#include "rules/page_number_placeholders.h"

namespace vellora {
namespace {

const QDateTime kNow(QDate(2011, 3, 5), QTime(9, 4, 3));  // a Saturday

// Each field holds a different value, so a swapped or missing macro shows in the expected text.
TextMacroInputs sampleInputs() {
    TextMacroInputs inputs;
    inputs.author = QStringLiteral("Ann Author");
    inputs.title = QStringLiteral("Annual Report");
    inputs.subject = QStringLiteral("Finance");
    inputs.keywords = QStringLiteral("money, plans");
    inputs.fileName = QStringLiteral("report.pdf");
    return inputs;
}

TEST(TextMacros, ExpandsDocumentInformationSignsAndDateTime) {
    struct Case {
        QString text;
        QString expected;
    };
    // The "#" flag drops the leading zero, so %#d gives "5" where %d would give "05". In the last
    // case the unknown "%Subject%" is kept as written and scanning resumes after it, so the
    // following %S still becomes "03".
    const Case cases[] = {
        {"Vellora", "Vellora"},
        {"%Title% by %Author% (%Suject%; %Keywords%) in %Filename%",
         "Annual Report by Ann Author (Finance; money, plans) in report.pdf"},
        {"%reg% %copyright% %reg%", "\u00AE \u00A9 \u00AE"},
        {"%A %#d %B %Y, %#I:%M %p", "Saturday 5 March 2011, 9:04 AM"},
        // Macro names are case-sensitive; the subject macro is spelled "%Suject%" only.
        {"%title% %FILENAME% %Reg%", "%title% %FILENAME% %Reg%"},
        {"%Subject%", "%Subject%"},
        {"%Subject%%S %Subject%", "%Subject%03 %Subject%"},
    };
    // Each case gets fresh inputs, and the streamed source text names the failing case.
    for (const Case& c : cases) {
        EXPECT_EQ(expandTextMacros(c.text, sampleInputs(), kNow), c.expected)
            << c.text.toStdString();
    }
}

// The second and third arguments replace every %LocalDate% and %LocalTime% respectively, and the
// codes they put in are then expanded like any others. Here %#m gives "3" and %d gives "05".
TEST(TextMacros, LocalDateAndTimeBecomeTheChosenFormatsBeforeExpansion) {
    const QString stamped =
        stampTextFromShown(QStringLiteral("Printed %LocalDate% at %LocalTime%, %LocalDate%"),
                           dateFormatForChoice(kShortDate, {}), dateFormatForChoice(kLongDate, {}));
    EXPECT_EQ(stamped, QStringLiteral("Printed %#m/%#d/%Y at %A,%B %d,%Y, %#m/%#d/%Y"));
    EXPECT_EQ(expandTextMacros(stamped, {}, kNow),
              QStringLiteral("Printed 3/5/2011 at Saturday,March 05,2011, 3/5/2011"));
}

// Inserted document values are not scanned again. The %Y and %Title% inside the title and the
// %PageNumber% inside the file name stay literal, while the %S in the template still expands.
TEST(TextMacros, DocumentInformationIsStampedAsItStands) {
    TextMacroInputs inputs;
    inputs.title = QStringLiteral("Up 50%Year %Title%");
    inputs.fileName = QStringLiteral("50%Sale %PageNumber%.pdf");
    const QString expanded =
        expandTextMacros(QStringLiteral("%Title% / %Filename% / %S"), inputs, kNow);
    EXPECT_EQ(expanded, QStringLiteral("Up 50%Year %Title% / 50%Sale %PageNumber%.pdf / 03"));
    // The page-number macro that arrived inside the file name must not become a placeholder, or
    // the counter would number it.
    EXPECT_FALSE(containsPageNumberPlaceholder(expanded));
}

// Default inputs hold empty fields, so each document macro expands to nothing rather than staying
// as written.
TEST(TextMacros, MissingDocumentInformationLeavesNothing) {
    EXPECT_EQ(expandTextMacros(QStringLiteral("[%Title%][%Author%]"), {}, kNow),
              QStringLiteral("[][]"));
}

// With withoutDocument set, document and page-number macros, including ones that carry a start,
// are kept literally, while %reg% and the date codes still expand.
TEST(TextMacros, WithoutADocumentOnlySignsAndDateTimeAreExpanded) {
    TextMacroInputs inputs = sampleInputs();
    inputs.withoutDocument = true;
    const QString expanded = expandTextMacros(
        QStringLiteral("%Title%|%Author%|%Suject%|%Keywords%|%Filename%|%PageNumber%|"
                       "%PageNumber:5%|%reg%|%Y-%m-%d"),
        inputs, kNow);
    EXPECT_EQ(expanded, QStringLiteral("%Title%|%Author%|%Suject%|%Keywords%|%Filename%|"
                                       "%PageNumber%|%PageNumber:5%|\u00AE|2011-03-05"));
    EXPECT_FALSE(containsPageNumberPlaceholder(expanded));
}

// Stamps `text` as the engine does on every selected page and returns what each page shows.
QStringList numbersOnPages(const QString& text, const QString& pageList, int pageCount) {
    // Expansion happens once and the same text is then filled on each page, which is what gives
    // each page its own number.
    const QString expanded = expandTextMacros(text, {}, kNow);
    PageNumberCounter counter;
    QStringList shown;
    // The loop only counts the selected pages. The page index itself is not needed, because
    // numbering follows stamping order.
    for (int page : selectPages(true, pageList, kAllPages, pageCount)) {
        Q_UNUSED(page);
        shown << counter.fill(expanded);
        // Closing each page advances the counter, since every page here showed a number.
        counter.finishPage();
    }
    return shown;
}

// Pages 3 to 6 are numbered 1 to 4, because counting starts at the first stamped page and not at
// its page index. With start -1 on two pages the first macro shows -1 and then 0, while the plain
// macro in the same text shows 1 and then 2.
TEST(PageNumbers, CountStampedPagesFromOneOrTheStartNumber) {
    EXPECT_EQ(numbersOnPages(QStringLiteral("%PageNumber%"), QStringLiteral("3-6"), 10),
              QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(numbersOnPages(QStringLiteral("%PageNumber:3%"), QStringLiteral("3-6"), 10),
              QStringList({"3", "4", "5", "6"}));
    EXPECT_EQ(numbersOnPages(QStringLiteral("p. %PageNumber:-1% / %PageNumber%"),
                             QStringLiteral("2,9"), 10),
              QStringList({"p. -1 / 1", "p. 0 / 2"}));
}

// The start arrives as text. A start of "1" gives the plain form.
TEST(PageNumbers, DialogInsertsTheStartOnlyWhenItIsNotOne) {
    EXPECT_EQ(pageNumberMacro(QStringLiteral("1")), QStringLiteral("%PageNumber%"));
    EXPECT_EQ(pageNumberMacro(QStringLiteral("3")), QStringLiteral("%PageNumber:3%"));
    EXPECT_EQ(pageNumberMacro(QStringLiteral("-2")), QStringLiteral("%PageNumber:-2%"));
}

// The macros here are rejected for an empty start, a non-digit, a lone minus, a missing closing %,
// a start too large for an int, and the wrong letter case.
TEST(PageNumbers, MalformedMacrosStayAsWritten) {
    for (const QString& text :
         {QStringLiteral("%PageNumber:%"), QStringLiteral("%PageNumber:x%"),
          QStringLiteral("%PageNumber:-%"), QStringLiteral("%PageNumber:3"),
          QStringLiteral("%PageNumber:99999999999%"), QStringLiteral("%Pagenumber%")}) {
        const QString expanded = expandTextMacros(text, {}, kNow);
        EXPECT_EQ(expanded, text);
        EXPECT_FALSE(containsPageNumberPlaceholder(expanded)) << text.toStdString();
    }
    // The malformed first candidate is kept, and its final % opens the next candidate, so
    // "%PageNumber:07%" still becomes a placeholder whose start reads 7 without the leading zero.
    EXPECT_EQ(expandTextMacros(QStringLiteral("%PageNumber:%PageNumber:07%"), {}, kNow),
              QStringLiteral("%PageNumber:%0123456789:7%"));
}

// Filling two texts on one page shows the same number twice. A page with no placeholder does not
// advance the count.
TEST(PageNumbers, CounterMovesOnlyOnPagesThatShowedANumber) {
    // fill replaces only the placeholder form, so the macro text is converted first.
    const QString numbered = insertPageNumberPlaceholders(QStringLiteral("Page %PageNumber%"));
    const QString plain = QStringLiteral("Draft");
    PageNumberCounter counter;
    // Page 1: header and footer both numbered show the same number.
    EXPECT_EQ(counter.fill(numbered), QStringLiteral("Page 1"));
    EXPECT_EQ(counter.fill(numbered), QStringLiteral("Page 1"));
    counter.finishPage();
    // Page 2: only a plain watermark.
    EXPECT_EQ(counter.fill(plain), plain);
    counter.finishPage();
    EXPECT_EQ(counter.fill(numbered), QStringLiteral("Page 2"));
    counter.finishPage();
    // The count is 2 after three pages, because the watermark-only page did not count.
    EXPECT_EQ(counter.value(), 2);
}

}  // namespace
}  // namespace vellora
