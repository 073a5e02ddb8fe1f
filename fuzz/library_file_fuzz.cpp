// The library file ("RunVar.ini") as the window loads it at start-up and writes it when it closes:
// loaded, written, loaded and written again, nothing is lost on the way and the second writing is
// the first, byte for byte.
#include <cstdlib>

#include "model/ini_file.h"
#include "model/ini_text_codec.h"
#include "model/watermark_list_store.h"
#include "settings/settings.h"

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
    // What was carried comes back carried. The settings' section is the settings' own once
    // written (every key of theirs, whether or not the file had it), so it is left to the bytes
    // compared below, which show every content kept.
    const auto otherSections = [](const CarriedListParts& carried) {
        QStringList names;
        for (const CarriedSection& section : carried.sections) {
            // Sections are found without regard to case and surrounding white space.
            const QString name = section.name.trimmed().toCaseFolded();
            if (name != QLatin1String("setting")) names.append(name);
        }
        return names;
    };
    const CarriedListParts& was = first.list.carried;
    const CarriedListParts& is = second.list.carried;
    if (second.list.size() != first.list.size() || is.entries != was.entries ||
        is.mainLines != was.mainLines || otherSections(is) != otherSections(was))
        std::abort();
    if (save(second) != written) std::abort();
    return 0;
}
