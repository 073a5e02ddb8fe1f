// The library file ("RunVar.ini") as the window loads it at start-up and writes it when it closes:
// loaded, written, loaded and written again, nothing is lost on the way and the second writing is
// the first, byte for byte.
#include <cstdlib>

#include "model/ini_file.h"
#include "model/ini_text_codec.h"
#include "model/watermark_list_store.h"
#include "shell/settings.h"

using namespace vellora;

namespace {

struct Library {
    CWatermarkList list;
    SSetting settings;
};

// As the window reads it: the watermarks with their thumbnails left alone, then the settings.
Library load(const QString& text) {
    IniFile file;
    file.setContents(text);
    file.setPath(QStringLiteral("/fuzz/data/RunVar.ini"));
    Library library;
    LoadWatermarks(library.list, file);
    LoadSettings(library.settings, file);
    return library;
}

// As the window writes it when it closes: a fresh file with the list, then the settings.
QByteArray save(const Library& library) {
    IniFile file;
    SaveWatermarkList(library.list, file, false);
    SaveSettings(library.settings, file);
    return file.toBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Library first = load(decodeIniText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    const QByteArray written = save(first);
    const Library second = load(QString::fromUtf8(written));
    if (second.list.size() != first.list.size() || second.list.carried != first.list.carried)
        std::abort();
    for (qsizetype i = 0; i < first.list.size(); ++i) {
        const CWatermarkData& a = first.list[i];
        const CWatermarkData& b = second.list[i];
        if (a.WMType != b.WMType || a.WMName != b.WMName || a.WMOnCheck != b.WMOnCheck ||
            a.WMThumPath != b.WMThumPath || a.unknownKeyLines != b.unknownKeyLines)
            std::abort();
    }
    if (save(second) != written) std::abort();
    return 0;
}
