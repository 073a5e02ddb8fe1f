// The watermark list loader on any file: it loads, and what it loaded saves and loads again.
#include <cstdlib>

#include "fuzz_input.h"
#include "model/ini_file.h"
#include "model/ini_text_codec.h"
#include "model/watermark_list_store.h"

using namespace vellora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile file;
    file.setContents(decodeIniText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    WatermarkLoadOptions options;
    options.resolveRelativePaths = false;
    CWatermarkList list;
    LoadWatermarks(list, file, options);

    IniFile saved;
    SaveWatermarkList(list, saved, false);
    IniFile reread;
    reread.setContents(QString::fromUtf8(saved.toBytes()));
    CWatermarkList again;
    LoadWatermarks(again, reread, options);
    if (again.size() != list.size()) std::abort();
    // A value keeps to its line: a line break inside it is written as a blank.
    const auto oneLine = [](QString text) {
        return text.replace(u'\r', u' ').replace(u'\n', u' ');
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (again[i].WMType() != list[i].WMType() || again[i].WMName != oneLine(list[i].WMName)) {
            std::abort();
        }
    }
    return 0;
}
