/*
 * Returns the cached picture for a path while the file's modification time and size still match
 * the entry. Otherwise it loads and stores the picture again.
 */
#include "picture_cache.h"

#include <QFileInfo>

namespace vellora {

std::shared_ptr<const EncodedPicture> PictureCache::load(const QString& path, QString& error) {
    const QFileInfo info(path);
    auto cached = m_pictures.find(path);
    if (cached != m_pictures.end() && info.exists() &&
        cached->second.modified == info.lastModified() && cached->second.size == info.size()) {
        return cached->second.picture;
    }
    std::shared_ptr<const EncodedPicture> loaded = EncodedPicture::load(path, error);
    if (!loaded) {
        // A failed load also drops the stale entry, which releases its picture.
        m_pictures.erase(path);
        return nullptr;
    }
    m_pictures[path] = Entry{info.lastModified(), info.size(), loaded};
    return loaded;
}

}  // namespace vellora
