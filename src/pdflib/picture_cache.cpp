#include "picture_cache.h"

#include <QFileInfo>

namespace vellora {

std::shared_ptr<const EncodedPicture> PictureCache::load(const QString& path, QString& error) {
    const QFileInfo info(path);
    auto cached = pictures_.find(path);
    if (cached != pictures_.end() && info.exists() &&
        cached->second.modified == info.lastModified() && cached->second.size == info.size()) {
        return cached->second.picture;
    }
    std::shared_ptr<const EncodedPicture> loaded = EncodedPicture::load(path, error);
    if (!loaded) {
        pictures_.erase(path);
        return nullptr;
    }
    pictures_[path] = Entry{info.lastModified(), info.size(), loaded};
    return loaded;
}

}  // namespace vellora
