#include "rules/text_macros.h"

#include <QList>
#include <QStringList>
#include <utility>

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
    // Document information and file names are data: they are kept apart from the text around
    // them, so a title or file name holding "%S" or "%PageNumber%" is stamped as it stands.
    struct Piece {
        QString text;
        bool literal = false;
    };
    // Only "%Suject%" gives the subject; "%Subject%" stays as written instead of losing its
    // "%S" to the seconds.
    const QString subjectAsWritten = QStringLiteral("%Subject%");
    const std::pair<QLatin1String, const QString*> values[] = {
        {QLatin1String("%Author%"), &inputs.author},
        {QLatin1String("%Title%"), &inputs.title},
        {QLatin1String("%Suject%"), &inputs.subject},
        {QLatin1String("%Subject%"), &subjectAsWritten},
        {QLatin1String("%Keywords%"), &inputs.keywords},
        {QLatin1String("%Filename%"), &inputs.fileName},
    };
    QList<Piece> pieces = {{text, false}};
    for (const auto& [macro, value] : values) {
        QList<Piece> split;
        for (const Piece& piece : pieces) {
            if (piece.literal) {
                split.append(piece);
                continue;
            }
            const QStringList parts = piece.text.split(macro);
            const QString inserted = inputs.withoutDocument ? QString(macro) : *value;
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0) split.append({inserted, true});
                split.append({parts[i], false});
            }
        }
        pieces = split;
    }
    QString result;
    for (Piece& piece : pieces) {
        if (!piece.literal) {
            piece.text.replace(QStringLiteral("%reg%"), QStringLiteral("\u00AE"));
            piece.text.replace(QStringLiteral("%copyright%"), QStringLiteral("\u00A9"));
            piece.text = replaceDateTimeCodes(piece.text, now);
            if (!inputs.withoutDocument) piece.text = insertPageNumberPlaceholders(piece.text);
        }
        result += piece.text;
    }
    return result;
}

}  // namespace vellora
