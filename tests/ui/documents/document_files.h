#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/test_paths.h"

// Files the document list tests add: copies of corpus documents and files of an exact size, in
// a temporary folder of their own.
namespace vellora::test {

class DocumentFiles {
  public:
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& relative = {}) const {
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }

    // A copy of a corpus file under the relative name.
    QString copy(const QString& corpusName, const QString& relative) const {
        const QString target = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(corpusFile(corpusName), target);
        return target;
    }
    // A file of exactly `size` bytes (no PDF inside: it is listed all the same).
    QString ofSize(const QString& relative, qint64 size) const {
        const QString target = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(size, 'x'));
        return target;
    }

  private:
    QTemporaryDir m_dir;
};

inline const QString kPlainPdf = QStringLiteral("pysample-minimal-document.pdf");
inline const QString kFourPagePdf = QStringLiteral("pysample-pdflatex-4-pages.pdf");
inline const QString kLockedPdf = QStringLiteral("pysample-libreoffice-writer-password.pdf");
inline const QString kLockedPdfPassword = QStringLiteral("openpassword");

}  // namespace vellora::test
