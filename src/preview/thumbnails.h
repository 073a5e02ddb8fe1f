#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include "model/watermark_data.h"

namespace vellora {

class PdfLibrary;

// A thumbnail file holds the watermark's editor page at this size, as a BMP picture.
inline constexpr QSize kThumbnailSize(286, 408);

// Renders the entry's thumbnail (dates and times of `created`; invalid: now) and writes it to
// `path` through a temporary file renamed into place. False when it cannot be written.
bool writeThumbnailFile(PdfLibrary& library, const CWatermarkData& entry, const QString& path,
                        const QDateTime& created = {});

// Renders the entry's thumbnail and writes it into the images folder (made when missing) under
// the name thumbnailFileName() gives for `created` (invalid: now), through a temporary file
// renamed into place. When that name is taken, "(1)", "(2)"... go before ".bmp", so that two
// watermarks whose names differ only in characters a file name drops keep their own pictures.
// Returns the path, or an empty string when nothing could be written.
QString writeThumbnail(PdfLibrary& library, const CWatermarkData& entry,
                       const QString& imagesFolder, const QDateTime& created = {});

// Brings an entry's thumbnail about (for a loaded entry, and for an edited one whose WMThumPath
// was cleared): a missing thumbnail file is rendered and WMThumPath set to it; when the picture
// then cannot be read, it is rendered once more. Returns the picture (null when even that cannot
// be read).
QImage EnsureThumbnail(PdfLibrary& library, CWatermarkData& entry, const QString& imagesFolder);

}  // namespace vellora
