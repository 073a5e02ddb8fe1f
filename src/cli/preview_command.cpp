/*
 * Implements the preview command. It renders page 1 of a document, or a blank page, with the
 * ticked watermarks stamped on it into a PNG, or writes one watermark's thumbnail as a BMP.
 * parseOptions reads the common and own options through nextArgument and checks the number of
 * paths against the mode. runPreviewCommand then loads the watermark list and takes either the
 * thumbnail path or builds a DocumentPreviewRequest. For a document, documentRecord gets the list
 * record and unlocks it, the page is loaded once into a FirstPageCache, and renderDocumentPreview
 * draws from that cache; pictures are written through QSaveFile.
 */
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

#include "cli/cli_commands.h"
#include "cli/common_options.h"
#include "cli/terminal_password.h"
#include "documents/add_pdf_to_list.h"
#include "documents/document_list_file.h"
#include "documents/unlock_document.h"
#include "model/whole_file_commit.h"
#include "pdflib/pdf_library.h"
#include "preview/document_preview.h"
#include "preview/first_page_cache.h"
#include "preview/thumbnails.h"
#include "settings/settings.h"

namespace vellora::cli {

namespace {

// Status 1 is for a picture that could not be made or written; usage and input errors use
// kExitUsage.
constexpr int kExitFailed = 1;

void printPreviewUsage(QTextStream& out) {
    out << "Usage: vellora-cli preview [OPTIONS] (DOCUMENT | --blank) OUT.png\n"
           "       vellora-cli preview [--watermarks FILE] --thumbnail NAME OUT.bmp\n"
           "\n"
           "Writes the preview the window shows: page 1 of DOCUMENT, scaled as a run scales\n"
           "it, with every ticked watermark stamped on it as a run would stamp it (macros\n"
           "expanded), whatever pages the watermark is meant for, as a PNG picture. Nothing is\n"
           "written to DOCUMENT.\n"
           "\n"
           "  --watermarks FILE     watermark list (\"*.wlis\" or \"RunVar.ini\"); its ticked\n"
           "                        entries are drawn (default: the user's \"RunVar.ini\")\n"
           "  --only NAME           draw only the entry named NAME (repeatable)\n"
           "  --settings FILE       page scaling from FILE's \"Setting\"\n"
           "                        section (default: the user's \"RunVar.ini\")\n"
           "  --dpi N               resolution of the picture, 10 to 600 (default 96)\n"
           "  --password-from-list LIS\n"
           "                        take DOCUMENT's password from a \"*.lis\" document list;\n"
           "                        otherwise it is asked on the terminal when needed\n"
           "  --blank               a blank A4 page instead of a document\n"
           "                          vellora-cli preview --watermarks mine.wlis a.pdf a.png\n"
           "                          vellora-cli preview --only Logo --dpi 150 --blank logo.png\n"
           "  --thumbnail NAME      write the thumbnail of the entry named NAME instead, as the\n"
           "                        watermark list shows it (286 x 408 pixels, BMP)\n"
           "                          vellora-cli preview --thumbnail Logo logo.bmp\n"
           "  -h, --help            show this help\n"
           "\n"
           "A document that cannot be opened leaves a blank page with the watermarks, as in the\n"
           "window, and a warning. Exit status: 0 written, 1 the picture could not be made or\n"
           "written, 2 usage or input error.\n";
}

// `paths` holds the arguments that are not options; the last one is always the output file.
struct Options {
    CommonOptions common;
    int dpi = 96;
    QString passwordList;
    bool blank = false;
    QString thumbnail;
    QStringList paths;
};

bool parseOptions(const QStringList& args, Options& o, QString& error) {
    ArgumentReader reader(args);
    QString a;
    // The loop ends at the end of the arguments or on an option missing its value; the check of
    // `error` after the loop tells which.
    while (nextArgument(reader, o.common, a, error)) {
        auto value = [&](QString& out) { return reader.value(a, out, error); };
        QString v;
        if (a == QLatin1String("--dpi")) {
            if (!value(v)) return false;
            bool ok = false;
            o.dpi = v.toInt(&ok);
            // The range is inclusive: 10 and 600 are accepted, 9 and 601 are refused.
            if (!ok || o.dpi < 10 || o.dpi > 600) {
                error = QStringLiteral("--dpi takes a number from 10 to 600");
                return false;
            }
        } else if (a == QLatin1String("--password-from-list")) {
            if (!value(o.passwordList)) return false;
        } else if (a == QLatin1String("--blank")) {
            o.blank = true;
        } else if (a == QLatin1String("--thumbnail")) {
            if (!value(o.thumbnail)) return false;
        } else if (!takePath(a, o.paths, error)) {
            return false;
        }
    }
    // A non-empty error here comes from a missing value or an unknown option inside the loop.
    if (!error.isEmpty()) return false;
    // With --help the path checks are skipped, so "preview --help" works without any paths.
    if (o.common.help) return true;
    // "--blank out.png" and "--thumbnail Logo logo.bmp" need one path; "a.pdf a.png" needs two,
    // the document first.
    const int wanted = o.blank || !o.thumbnail.isEmpty() ? 1 : 2;
    if (o.paths.size() != wanted) {
        error = !o.thumbnail.isEmpty() ? QStringLiteral("--thumbnail NAME takes one OUT.bmp")
                : o.blank              ? QStringLiteral("--blank takes one OUT.png")
                                       : QStringLiteral("name a DOCUMENT and an OUT.png");
        return false;
    }
    // The thumbnail mode draws a single named entry, so --blank and --only have no meaning with it
    // and are refused.
    if (!o.thumbnail.isEmpty() && (o.blank || !o.common.only.isEmpty())) {
        error = QStringLiteral("--thumbnail goes without --blank and --only");
        return false;
    }
    return true;
}

// The document as the list would hold it, unlocked with the password from the list file or
// the terminal when it needs one.
std::optional<CPDFDocmentsData> documentRecord(const QString& path, const QString& passwordList,
                                               QTextStream& err) {
    CPDFDocmentsList documents;
    // A missing path, a directory, or a file that AddPdfToList refuses are all reported as "no
    // such file".
    if (!QFileInfo(path).isFile() || !AddPdfToList(documents, path)) {
        err << "vellora-cli preview: " << path << ": no such file\n";
        return std::nullopt;
    }
    // A record with a nonzero FileIsLock is returned without a password; the zero case, which the
    // caller reports as "a password is needed", goes on to look for one.
    if (documents.first().FileIsLock != 0) return documents.first();
    std::optional<QString> password;
    if (!passwordList.isEmpty()) {
        CPDFDocmentsList listed;
        QString error;
        if (!ImportDocumentList(listed, passwordList, &error)) {
            err << "vellora-cli preview: cannot read the document list " << passwordList << ": "
                << error << "\n";
            return std::nullopt;
        }
        // Paths are compared as absolute paths, so relative entries in the list resolve against
        // the current directory; the loop does not stop at the first match, so the last matching
        // entry's password is used.
        const QString wanted = QFileInfo(path).absoluteFilePath();
        for (const CPDFDocmentsData& d : listed) {
            if (QFileInfo(d.FilePath).absoluteFilePath() == wanted) password = d.FilePassword;
        }
    } else {
        // The terminal is asked only when no list file is given; std::nullopt (no terminal) leaves
        // the record locked.
        password = askPasswordOnTerminal(
            QStringLiteral("Password for %1: ").arg(documents.first().FileName));
    }
    // Unlocking is skipped for no password, an empty one or kLockedPasswordMarker. A wrong
    // password is only a warning: the record is still returned, and the preview then shows the
    // watermarks on a blank page.
    if (password && !password->isEmpty() && *password != kLockedPasswordMarker &&
        !UnlockDocument(documents, 0, *password)) {
        err << "vellora-cli preview: " << path << ": wrong password\n";
    }
    return documents.first();
}

bool savePicture(const QImage& picture, const QString& path, const char* format) {
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; QSaveFile leaves an existing target as
    // it was unless the write is committed.
    return file.open(QIODevice::WriteOnly) && picture.save(&file, format) && commitWholeFile(file);
}

}  // namespace

int runPreviewCommand(const QStringList& args) {
    const QString command = QStringLiteral("preview");
    Options o;
    QString error;
    const bool parsed = parseOptions(args, o, error);
    // usageExit returns a status for a parse error or --help, and std::nullopt when the preview
    // should go on.
    if (const auto exit = usageExit(command, parsed, error, o.common.help, printPreviewUsage)) {
        return *exit;
    }
    QTextStream err(stderr);
    CWatermarkList watermarks;
    // An unreadable list or an unknown --only name counts as an input error, status 2.
    if (!loadWatermarksForCommand(command, o.common, watermarks, err)) return kExitUsage;
    PdfLibrary library;
    const QString target = o.paths.last();

    if (!o.thumbnail.isEmpty()) {
        // A negative index means no entry has that name.
        const int index = findByName(watermarks, o.thumbnail);
        if (index < 0) {
            err << "vellora-cli preview: no watermark named '" << o.thumbnail << "'\n";
            return kExitUsage;
        }
        // In thumbnail mode only the chosen entry's numbers are checked, ticked or not.
        if (!checkWatermarkNumbers(command, watermarks, err, index)) return kExitUsage;
        if (!writeThumbnailFile(library, watermarks.at(index), target)) {
            err << "vellora-cli preview: cannot write " << target << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }

    DocumentPreviewRequest request;
    if (!loadSettingsForCommand(command, o.common, request.settings, err)) return kExitUsage;
    // Here every ticked entry is checked, because all of them will be drawn.
    if (!checkWatermarkNumbers(command, watermarks, err)) return kExitUsage;
    request.watermarks = watermarks;
    request.dpi = o.dpi;
    // The request starts as a blank page; a document replaces it with index 0 below.
    request.documentIndex = kPreviewBlankPage;
    FirstPageCache cache;
    if (!o.blank) {
        const std::optional<CPDFDocmentsData> document =
            documentRecord(o.paths.first(), o.passwordList, err);
        if (!document) return kExitUsage;
        request.documentIndex = 0;
        request.document = *document;
        // Read once here to tell why the page is missing; the preview takes it from the cache.
        int pages = 0;
        // When FileIsLock is 0, cache.load is not tried and the message says a password is needed;
        // otherwise a failed load reports the library's error text. In both cases the preview goes
        // on with a blank page.
        if (document->FileIsLock == 0 ||
            !cache.load(library, document->FilePath, document->FilePassword, pages)) {
            err << "vellora-cli preview: " << o.paths.first() << ": "
                << (document->FileIsLock == 0 ? QStringLiteral("a password is needed")
                                              : library.LastErrorText())
                << "; the watermarks are shown on a blank page\n";
        }
        // The library's selected document is removed before rendering; the page the preview needs
        // comes from the cache.
        library.RemoveDocument(library.SelectedDocument());
    }
    const QImage picture = renderDocumentPreview(library, request, cache);
    // A null image means rendering failed, which is status 1, not a usage error.
    if (picture.isNull()) {
        err << "vellora-cli preview: the page could not be rendered\n";
        return kExitFailed;
    }
    if (!savePicture(picture, target, "PNG")) {
        err << "vellora-cli preview: cannot write " << target << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace vellora::cli
