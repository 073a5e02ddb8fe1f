/*
 * Converts page-number macros into digit placeholders and later fills them with a running page
 * number. insertPageNumberPlaceholders runs first, and fillPageNumbers later swaps each
 * placeholder for a number based on a counter. PageNumberCounter keeps one document's counter, and
 * finishPage advances it only after a page whose text held a placeholder.
 */
#include "rules/page_number_placeholders.h"

#include <QRegularExpression>
#include <optional>

namespace vellora {

namespace {

const QString kPlainPlaceholder = QStringLiteral("%0123456789%");
const QString kPlaceholderStart = QStringLiteral("%0123456789:");

std::optional<int> readStart(const QString& digits) {
    bool ok = false;
    const int value = digits.toInt(&ok);
    // A digit run that overflows int fails here, so such a macro is kept as written.
    if (!ok) return std::nullopt;
    return value;
}

// Replaces every "<prefix>N%" whose N reads as a start number with what `make` gives for it.
template <typename Make>
QString replaceNumbered(const QString& text, const QString& prefix, Make make) {
    // Anchored at the offset, so the number must follow the prefix directly and end in "%": "-3%"
    // gives start -3.
    static const QRegularExpression number(QStringLiteral("-?[0-9]+%"));
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(prefix, from);
        if (at < 0) break;
        const qsizetype numberAt = at + prefix.size();
        const QRegularExpressionMatch match =
            number.match(text, numberAt, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchorAtOffsetMatchOption);
        const std::optional<int> start =
            match.hasMatch() ? readStart(match.captured().chopped(1)) : std::nullopt;
        if (!start) {
            // Not a page-number macro: keep its first character and look again after it.
            result += text.mid(from, at + 1 - from);
            from = at + 1;
            continue;
        }
        result += text.mid(from, at - from);
        result += make(*start);
        // Resumes after the closing "%", so a replaced number is never scanned again.
        from = match.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

}  // namespace

QString pageNumberMacro(const QString& start) {
    if (start == u"1") return QStringLiteral("%PageNumber%");
    return QStringLiteral("%PageNumber:") + start + u'%';
}

QString insertPageNumberPlaceholders(const QString& text) {
    QString result = replaceNumbered(text, QStringLiteral("%PageNumber:"), [](int start) {
        return kPlaceholderStart + QString::number(start) + u'%';
    });
    return result.replace(QStringLiteral("%PageNumber%"), kPlainPlaceholder);
}

bool containsPageNumberPlaceholder(const QString& text) {
    // Any placeholder changes the text when filled; a stray "%0123456789:" alone does not.
    return text.contains(kPlaceholderStart.left(11)) && fillPageNumbers(text, 0) != text;
}

QString fillPageNumbers(const QString& text, int counter) {
    // The start is widened to 64 bits before adding, so counter + N cannot overflow int. With
    // counter 4, "%0123456789:10%" gives "14" and the plain placeholder gives "5".
    const auto number = [counter](qint64 start) { return QString::number(counter + start); };
    QString result =
        replaceNumbered(text, kPlaceholderStart, [&](int start) { return number(qint64{start}); });
    return result.replace(kPlainPlaceholder, number(1));
}

QString PageNumberCounter::fill(const QString& text) {
    if (!containsPageNumberPlaceholder(text)) return text;
    // Marks the page so finishPage advances the counter once, however many watermarks on the page
    // carried a number.
    m_pageNumbered = true;
    return fillPageNumbers(text, m_counter);
}

void PageNumberCounter::finishPage() {
    if (m_pageNumbered) ++m_counter;
    m_pageNumbered = false;
}

}  // namespace vellora
