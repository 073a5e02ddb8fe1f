#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>

#include "encoded_picture.h"

namespace vellora {

// Pictures already encoded, by path, reused while the file is unchanged (same time of change and
// size): a batch adds the same picture to every document.
class PictureCache {
  public:
    // Null with the reason when the file cannot be read as a picture.
    std::shared_ptr<const EncodedPicture> load(const QString& path, QString& error);

  private:
    struct Entry {
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const EncodedPicture> picture;
    };
    std::map<QString, Entry> m_pictures;
};

}  // namespace vellora
