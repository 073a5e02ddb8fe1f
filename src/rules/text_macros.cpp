#include "rules/text_macros.h"

#include "rules/date_time_codes.h"
#include "rules/page_number_placeholders.h"

namespace vellora {

QString stampTextFromShown(const QString& textShown, const QString& formatDate,
                           const QString& formatTime) {
    QString text = textShown;
    text.replace(QStringLiteral("%LocalDate%"), formatDate);
    text.replace(QStringLiteral("%LocalTime%"), formatTime);
    return text;
}

QString expandTextMacros(const QString& text, const TextMacroInputs& inputs, const QDateTime& now) {
    QString result = text;
    result.replace(QStringLiteral("%Author%"), inputs.author);
    result.replace(QStringLiteral("%Title%"), inputs.title);
    result.replace(QStringLiteral("%Suject%"), inputs.subject);
    result.replace(QStringLiteral("%Keywords%"), inputs.keywords);
    result.replace(QStringLiteral("%Filename%"), inputs.fileName);
    result.replace(QStringLiteral("%reg%"), QStringLiteral("\u00AE"));
    result.replace(QStringLiteral("%copyright%"), QStringLiteral("\u00A9"));
    result = replaceDateTimeCodes(result, now);
    return insertPageNumberPlaceholders(result);
}

}  // namespace vellora
