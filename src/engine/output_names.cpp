/*
 * Builds the paths a run writes to: backup copies beside the source or in a backup folder,
 * numbered variants of a path, and save-as targets for one or several documents. It is string work
 * on '/'-separated paths only.
 */
#include "engine/output_names.h"

#include <QDir>
#include <QFileInfo>

namespace vellora {

QString backupBesidePath(const QString& filePath) {
    // With no slash lastIndexOf gives -1, so the folder is empty and the name is the whole path.
    const int slash = filePath.lastIndexOf(QLatin1Char('/'));
    const QString folder = filePath.left(slash + 1);
    const QString name = filePath.mid(slash + 1);
    // The size check keeps a bare ".pdf" from becoming "BAK.pdf"; it becomes ".pdf.BAK" instead.
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && name.size() > 4) {
        // For report.pdf, left(7) is "report.", then "BAK.", then right(3) keeps the extension in
        // its own case.
        return folder + name.left(name.size() - 3) + QStringLiteral("BAK.") + name.right(3);
    }
    return filePath + QStringLiteral(".BAK");
}

QString backupInFolderPath(const QString& folder, const QString& fileName) {
    return QDir(folder).filePath(fileName);
}

QString numberedPath(const QString& path, int n) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // A name that is all extension (".pdf") has none: the number goes at its end.
    const int at = dot > slash + 1 ? dot : path.size();
    return path.left(at) + QStringLiteral("(%1)").arg(n) + path.mid(at);
}

QString saveAsTarget(const QString& chosenPath, const QStringList& fileNames, int index) {
    QString target = chosenPath;
    // One document, or an index out of range, keeps the chosen path apart from the extension check
    // below.
    if (fileNames.size() > 1 && index >= 0 && index < fileNames.size()) {
        const QString& own = fileNames.at(index);
        const int dot = own.lastIndexOf(QLatin1Char('.'));
        // A name without a dot adds nothing here, giving "()" unless the position follows.
        QString insert = QStringLiteral("(") + (dot >= 0 ? own.left(dot) : QString());
        bool contained = false;
        for (int i = 0; i < fileNames.size() && !contained; ++i) {
            // With a.pdf and aa.pdf, aa.pdf contains a.pdf, so index 1 gets "(aa1)" while index 0
            // gets "(a)".
            if (i != index && own.contains(fileNames.at(i))) contained = true;
        }
        if (contained) insert += QString::number(index);
        insert += QStringLiteral(")");
        // The extension's dot belongs to the file name, never to a folder above it.
        const int slash = target.lastIndexOf(QLatin1Char('/'));
        const int targetDot = target.lastIndexOf(QLatin1Char('.'));
        target.insert(targetDot > slash ? targetDot : target.size(), insert);
    }
    const int lastDot = target.lastIndexOf(QLatin1Char('.'));
    // Appended when there is no dot, more than three characters follow the last dot, or they are
    // not pdf in any case: out.PDF stays, out.pdfx becomes out.pdfx.pdf.
    if (lastDot < 0 || lastDot < target.size() - 4 ||
        target.mid(lastDot + 1).compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        target += QStringLiteral(".pdf");
    }
    return target;
}

QString saveAsFolderTarget(const QString& folder, const QString& fileName, int index,
                           bool nameShared) {
    QString name = fileName;
    if (nameShared) {
        const int dot = fileName.lastIndexOf(QLatin1Char('.'));
        // The position goes before the last dot, so r.pdf at index 2 becomes r(2).pdf.
        name.insert(dot >= 0 ? dot : fileName.size(), QStringLiteral("(%1)").arg(index));
    }
    return QDir(folder).filePath(name);
}

}  // namespace vellora
