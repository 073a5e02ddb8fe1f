/*
 * Builds the text shown after a run from each document's result. Every left-out watermark and
 * every other warning is grouped by its subject and reason, so one line can name all the documents
 * that share it. The number of lines and the names per line are capped, so a large batch stays
 * short. The heading depends on whether watermarks were removed or stamped.
 */
#include "ui/shell/run_warnings.h"

#include <QCoreApplication>
#include <QStringList>

namespace vellora::ui {

namespace {

// Lines beyond these are summed up in one, so that a batch of thousands stays readable.
constexpr int kMostLines = 12;
// A line names at most three documents: five names give "a, b, c and 2 more".
constexpr int kNamesPerLine = 3;

// One line of the text: a subject and reason pair, with the documents that reported it in the
// order they were met.
struct Warning {
    QString subject;  // the watermark's name, empty for a warning about the document itself
    QString reason;
    QStringList documents;
};

QString documentNames(const QStringList& names) {
    QString text = names.mid(0, kNamesPerLine).join(QStringLiteral(", "));
    if (names.size() > kNamesPerLine) {
        text += QCoreApplication::translate("RunWarnings", " and %1 more")
                    .arg(names.size() - kNamesPerLine);
    }
    return text;
}

QString lineOf(const Warning& w) {
    // A warning about the document itself reads as the names followed by the reason, with no
    // watermark mentioned.
    if (w.subject.isEmpty()) return documentNames(w.documents) + QStringLiteral(": ") + w.reason;
    return QCoreApplication::translate("RunWarnings", "Watermark \"%1\" left out of %2: %3")
        .arg(w.subject, documentNames(w.documents), w.reason);
}

}  // namespace

QString runWarningsText(const CPDFDocmentsList& documents,
                        const std::vector<DocumentResult>& results, RunMode mode) {
    QList<Warning> warnings;
    // The warnings are searched linearly, so they keep the order they were first reported in. An
    // equal subject and reason joins the earlier warning instead of starting a new line.
    const auto add = [&](const QString& subject, const QString& reason, const QString& document) {
        for (Warning& w : warnings) {
            if (w.subject == subject && w.reason == reason) {
                w.documents << document;
                return;
            }
        }
        warnings.append({subject, reason, {document}});
    };
    // Only indexes present in both lists are read, so documents past the end of a shorter results
    // list are not reported.
    const qsizetype count = std::min<qsizetype>(documents.size(), qsizetype(results.size()));
    for (qsizetype i = 0; i < count; ++i) {
        const DocumentResult& r = results[size_t(i)];
        // A stopped document reports nothing, even if it carries left-out watermarks or warnings.
        if (r.outcome == DocumentOutcome::Stopped) continue;
        for (const LeftOutWatermark& w : r.leftOut) add(w.name, w.reason, documents[i].FileName);
        for (const QString& warning : r.warnings) add(QString(), warning, documents[i].FileName);
    }
    if (warnings.isEmpty()) return {};

    QStringList lines;
    for (qsizetype i = 0; i < warnings.size() && i < kMostLines; ++i) lines << lineOf(warnings[i]);
    // With 15 warnings, the first 12 make lines and a last line says "... and 3 more warnings."
    if (warnings.size() > kMostLines) {
        lines << QCoreApplication::translate("RunWarnings", "... and %1 more warnings.")
                     .arg(warnings.size() - kMostLines);
    }
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; it is translated at the
    // return, under the same context.
    const char* const heading =
        mode == RunMode::RemoveWatermarks
            ? QT_TRANSLATE_NOOP("RunWarnings", "Removing watermarks brought these warnings:\n\n")
            : QT_TRANSLATE_NOOP("RunWarnings",
                                "Some documents were not stamped with everything asked for:\n\n");
    return QCoreApplication::translate("RunWarnings", heading) + lines.join(QLatin1Char('\n'));
}

}  // namespace vellora::ui
