#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <list>

namespace vellora {

class PdfLibrary;

// Page 1 of documents, each kept in memory as a document of that one page, so that showing a
// document again (a watermark ticked, a setting changed) neither opens nor parses its file again.
// A file that changed on disk since is read again. The least recently shown pages go first once
// the pages together hold more than the limit; the newest is always kept.
class FirstPageCache {
  public:
    explicit FirstPageCache(qint64 byteLimit = 64 << 20);

    // Loads page 1 of the file into the library as a new document of one page, selected, with
    // the file's page count in `pageCount`. False when the file cannot be opened with the
    // password (the library's LastErrorText() says why).
    bool load(PdfLibrary& library, const QString& path, const QString& password, int& pageCount);

    void clear();
    int size() const { return static_cast<int>(m_pages.size()); }

  private:
    struct Page {
        QString path;
        QString password;
        QDateTime modified;
        qint64 fileSize = 0;
        QByteArray data;
        int pageCount = 0;
    };
    std::list<Page> m_pages;  // most recently shown first
    qint64 m_byteLimit;
    qint64 m_bytes = 0;
};

}  // namespace vellora
