// The INI reader: any bytes parse, every read answers, and what is written reads back.
#include <cstdlib>

#include "fuzz_input.h"
#include "model/ini_file.h"
#include "model/ini_text_codec.h"

using namespace vellora;

// The input is split into three NUL-ended texts (section, key, value) and a rest that is decoded
// as the INI file. An input that runs out early leaves the later texts empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const QString section = input.takeText();
    const QString key = input.takeText();
    const QString value = input.takeText();
    IniFile file;
    file.setContents(decodeIniText(input.rest()));
    for (const QString& name : file.sectionNames()) {
        file.keyCount(name);
        file.readString(name, key);
        file.readInt(name, key, 7);
        file.readDouble(name, key, 0.5);
    }
    // 1 << 30 is 1073741824, a limit far past any real file, so numberedSections must answer for a
    // huge count over a small file.
    file.numberedSections(QStringLiteral("WatermarkList"), 1 << 30);

    // The round trip is only checked for a section and key the INI syntax can hold. The section
    // has no brackets, the key has no '=' or ';' and no leading '['. Neither may be blank, padded
    // or hold a line break, and the value must be one line of at most 259 characters.
    if (!section.contains(u'[') && !section.contains(u']') && !section.trimmed().isEmpty() &&
        !key.contains(u'=') && !key.contains(u';') && !key.startsWith(u'[') &&
        !key.trimmed().isEmpty() && !key.contains(u'\n') && !key.contains(u'\r') &&
        !section.contains(u'\n') && !section.contains(u'\r') && section.trimmed() == section &&
        key.trimmed() == key && !value.contains(u'\n') && !value.contains(u'\r') &&
        value.size() <= 259) {
        file.writeString(section, key, value);
        IniFile reread;
        reread.setContents(QString::fromUtf8(file.toBytes()));
        if (reread.readString(section, key) != value) std::abort();
    }
    return 0;
}
