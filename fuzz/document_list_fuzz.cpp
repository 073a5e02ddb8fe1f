// The document list loader on any file: it loads, and what it loaded exports and imports again.
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "documents/document_list_file.h"

using namespace vellora;

// Whatever the import keeps from any input must survive an export and a second import unchanged in
// count, path, size and page count; std::abort marks a failure for the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so one temporary folder serves every input and each run truncates the same file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.lis"));
    const QString copy = dir.filePath(QStringLiteral("copy.lis"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    CPDFDocmentsList list;
    // The result is ignored: input that fails to load still has whatever list it left, even an
    // empty one, sent through the round trip.
    ImportDocumentList(list, path);
    QFile::remove(copy);
    if (!ExportDocumentList(list, copy)) std::abort();
    CPDFDocmentsList again;
    if (!ImportDocumentList(again, copy) || again.size() != list.size()) std::abort();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (again[i].FilePath != list[i].FilePath || again[i].FileSize != list[i].FileSize ||
            again[i].FilePageCount != list[i].FilePageCount) {
            std::abort();
        }
    }
    return 0;
}
