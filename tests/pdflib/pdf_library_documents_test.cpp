/*
 * Tests that PdfLibrary opens, edits and saves whole documents. A table of sample files drives
 * loading, refusal and a stamped save, and fixture tests cover several open documents, passwords,
 * saving in place or through a pending file, encryption, information entries, page copying and
 * analysis. The library keeps a selected document and a selected page, so calls such as PageCount,
 * DrawText or SaveToFile act on whatever the last load or select call chose. Each test owns a
 * temporary directory and a library instance. Saved files are checked from outside with qpdf, text
 * extraction and rendering helpers rather than through the library itself.
 */
#include "pdf_test_fixtures.h"
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace vellora {
namespace {

// Font number passed to AddStandardFont; the drawing tests check that it yields a font named
// Helvetica.
constexpr int kHelvetica = 4;

// Reads a whole file for before-and-after comparisons; a file that cannot be opened yields an
// empty array.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stamps a short text on every page, as a batch run does.
void stampEveryPage(PdfLibrary& lib) {
    // Font, size, colour and transparency are set once before the loop, and every page is then
    // drawn with them, so these settings stay in force across SelectPage calls.
    ASSERT_GT(lib.AddStandardFont(kHelvetica), 0);
    lib.SetTextSize(20);
    lib.SetTextColor(1, 0, 0);
    lib.SetTransparency(50);
    // Pages are numbered from 1 to PageCount; the document tests show that SelectPage(0) is
    // refused.
    for (int n = 1; n <= lib.PageCount(); ++n) {
        ASSERT_EQ(lib.SelectPage(n), 1);
        // pdftotext skips diagonal text; the turned copy only exercises the drawing.
        ASSERT_EQ(lib.DrawRotatedText(30, 90, 30, QStringLiteral("Turned")), 1);
        ASSERT_EQ(lib.DrawText(30, 30, QStringLiteral("Stamped")), 1);
    }
}

// One row of the corpus tables: a sample file, the password to set before loading (empty for
// none), the page count expected once the file is open, and the error code expected when the load
// fails.
struct CorpusCase {
    const char* file;
    const char* password;
    int pages;      // -1 when it must not open
    int errorCode;  // LastErrorCode after LoadFromFile
};

// Lets gtest print a parameter as its file name in failure messages instead of as raw bytes.
void PrintTo(const CorpusCase& c, std::ostream* os) {
    *os << c.file;
}

// Parameterised fixture shared by the opening and refusal suites; each instance gets a fresh
// temporary directory and library.
class CorpusDocumentTest : public ::testing::TestWithParam<CorpusCase> {
  protected:
    QTemporaryDir m_dir;
    PdfLibrary m_lib;
};

using CorpusRefusedTest = CorpusDocumentTest;

// A refused load returns 0 and sets the expected code. It must also give a reason, leave no
// document selected and never echo the password it was given.
TEST_P(CorpusRefusedTest, IsRefusedWithAReason) {
    const CorpusCase& c = GetParam();
    m_lib.SetAdvancePassword(QString::fromUtf8(c.password));
    EXPECT_EQ(m_lib.LoadFromFile(test::corpusFile(QString::fromUtf8(c.file))), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), c.errorCode);
    EXPECT_FALSE(m_lib.LastErrorText().isEmpty());
    // Only checked for a non-empty password, since every string contains the empty string.
    if (*c.password != '\0') {
        EXPECT_FALSE(m_lib.LastErrorText().contains(QString::fromUtf8(c.password)));
    }
    EXPECT_EQ(m_lib.SelectedDocument(), 0);
}

TEST_P(CorpusDocumentTest, OpensWithItsPageCount) {
    const CorpusCase& c = GetParam();
    m_lib.SetAdvancePassword(QString::fromUtf8(c.password));
    ASSERT_EQ(m_lib.LoadFromFile(test::corpusFile(QString::fromUtf8(c.file))), 1)
        << m_lib.LastErrorText().toStdString();
    EXPECT_GT(m_lib.SelectedDocument(), 0);
    EXPECT_EQ(m_lib.PageCount(), c.pages);
    EXPECT_GT(m_lib.PageWidth(), 0);
    EXPECT_GT(m_lib.PageHeight(), 0);
}

// Loads the file, stamps every page and saves it, then compares the output with the source from
// outside. The output must pass qpdf, keep the page count and the annotation and form-field
// totals, carry extractable stamped text and render every page. The source counts are read with
// the same password, since a protected source cannot be read without it.
TEST_P(CorpusDocumentTest, StampedSaveKeepsWhatTheSourceHad) {
    const CorpusCase& c = GetParam();
    const QString source = test::corpusFile(QString::fromUtf8(c.file));
    const QString password = QString::fromUtf8(c.password);
    m_lib.SetAdvancePassword(password);
    ASSERT_EQ(m_lib.LoadFromFile(source), 1);
    stampEveryPage(m_lib);
    const QString out = m_dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(m_lib.SaveToFile(out), 1) << m_lib.LastErrorText().toStdString();

    const auto check = test::qpdfCheck(out);
    EXPECT_TRUE(check.ok()) << check.output.toStdString();
    EXPECT_EQ(test::pdfPageCount(out), c.pages);
    EXPECT_EQ(test::annotationCount(out), test::annotationCount(source, 0, password));
    EXPECT_EQ(test::formFieldCount(out), test::formFieldCount(source, password));
    EXPECT_TRUE(test::pdfText(out).contains(QStringLiteral("Stamped")));
    for (int n = 1; n <= c.pages; ++n) {
        // A 20 dpi render is enough to prove that each page can be drawn, and it keeps the loop
        // cheap.
        ASSERT_FALSE(test::renderPage(out, n, 20).isNull()) << "page " << n;
    }
}

// Files that must open, with their page counts. The same password-protected file appears twice,
// once with each of its two passwords.
const CorpusCase kOpening[] = {
    {"pysample-minimal-document.pdf", "", 1, 0},
    {"pysample-002-trivial-libre-office-writer.pdf", "", 1, 0},
    {"pysample-pdflatex-4-pages.pdf", "", 4, 0},
    {"pysample-pdflatex-forms.pdf", "", 1, 0},
    {"pysample-annotated_pdf.pdf", "", 1, 0},
    {"pysample-libre-office-link.pdf", "", 1, 0},
    {"pysample-habibi-rotated.pdf", "", 4, 0},
    {"pysample-libreoffice-writer-password.pdf", "openpassword", 1, 0},
    {"pysample-libreoffice-writer-password.pdf", "permissionpassword", 1, 0},
    {"qpdf-enc-rc4-128-user-view-owner-master.pdf", "view", 30, 0},
    {"qpdf-enc-aes256-user-view-owner-master.pdf", "master", 30, 0},
    {"qpdf-encrypted-with-images.pdf", "", 2, 0},
    {"qpdf-bad-xref.pdf", "", 1, 0},
    {"qpdf-append-page-content-damaged.pdf", "", 30, 0},
};

// Files that must fail. A missing or wrong password is expected to give 404, while a file the
// library cannot load as a PDF, including one that does not exist, gives 1.
const CorpusCase kRefused[] = {
    {"pysample-libreoffice-writer-password.pdf", "", -1, 404},
    {"qpdf-enc-rc4-128-user-view-owner-master.pdf", "not-the-password", -1, 404},
    {"qpdf-enc-aes256-user-view-owner-master.pdf", "", -1, 404},
    {"qpdf-issue-99.pdf", "", -1, 1},
    {"pysample-image.jpg", "", -1, 1},
    {"no-such-file.pdf", "", -1, 1},
};

// Each table drives its own suite; the alias keeps the refusal test from running against the
// opening table and the opening tests from running against the refusal table.
INSTANTIATE_TEST_SUITE_P(Opening, CorpusDocumentTest, ::testing::ValuesIn(kOpening));
INSTANTIATE_TEST_SUITE_P(Refused, CorpusRefusedTest, ::testing::ValuesIn(kRefused));

// fixture writes a generated PDF with the given page sizes into the temporary directory and
// returns its path. A failed write is recorded but the path is still returned, so the load that
// follows fails visibly.
class DocumentTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString fixture(const QString& name, const std::vector<test::FixturePage>& pages) {
        const QString file = path(name);
        EXPECT_TRUE(test::writeFixturePdf(file, pages));
        return file;
    }
    QTemporaryDir m_dir;
    PdfLibrary m_lib;
};

// Each load adds a document and selects it, and page queries follow the selection. Removing the
// selected document b falls back to a. Removing the last document leaves nothing selected, so
// PageCount is 0 and a save has nothing to write.
TEST_F(DocumentTest, SeveralDocumentsOpenAtOnceWithTheirOwnIds) {
    ASSERT_EQ(m_lib.LoadFromFile(fixture("a.pdf", {{400, 300}, {400, 300}})), 1);
    const int a = m_lib.SelectedDocument();
    ASSERT_EQ(m_lib.LoadFromFile(fixture("b.pdf", {{200, 100}})), 1);
    const int b = m_lib.SelectedDocument();
    EXPECT_NE(a, b);
    EXPECT_EQ(m_lib.DocumentCount(), 2);
    EXPECT_EQ(m_lib.PageCount(), 1);
    EXPECT_DOUBLE_EQ(m_lib.PageWidth(), 200);
    ASSERT_EQ(m_lib.SelectDocument(a), 1);
    EXPECT_EQ(m_lib.PageCount(), 2);
    EXPECT_DOUBLE_EQ(m_lib.PageWidth(), 400);
    // An unknown id is refused and the selection stays on a.
    EXPECT_EQ(m_lib.SelectDocument(9999), 0);
    EXPECT_EQ(m_lib.RemoveDocument(b), 1);
    // A second removal of the same id is refused.
    EXPECT_EQ(m_lib.RemoveDocument(b), 0);
    EXPECT_EQ(m_lib.SelectedDocument(), a);
    EXPECT_EQ(m_lib.RemoveDocument(a), 1);
    EXPECT_EQ(m_lib.SelectedDocument(), 0);
    EXPECT_EQ(m_lib.PageCount(), 0);
    EXPECT_EQ(m_lib.SaveToFile(path("none.pdf")), 0);
}

// The password set before a load is used up by that load: loading the same locked file again
// without setting a new password fails with 404.
TEST_F(DocumentTest, PasswordAppliesToTheNextLoadOnly) {
    const QString locked =
        test::corpusFile(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"));
    m_lib.SetAdvancePassword(QStringLiteral("view"));
    ASSERT_EQ(m_lib.LoadFromFile(locked), 1);
    EXPECT_EQ(m_lib.IsEncrypted(), 1);
    EXPECT_EQ(m_lib.LoadFromFile(locked), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 404);
}

// Saving over the source file must keep its permission bits, pass qpdf, carry one stamp on each of
// the 3 pages and leave no temporary file beside it.
TEST_F(DocumentTest, SavingInPlaceReplacesTheFileItWasReadFrom) {
    const QString file = fixture("in.pdf", {{400, 300}, {400, 300}, {400, 300}});
    // A set that differs from the usual default, so the check below shows whether the file's own
    // bits survive the save.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    ASSERT_EQ(m_lib.LoadFromFile(file), 1);
    stampEveryPage(m_lib);
    ASSERT_EQ(m_lib.SaveToFile(file), 1) << m_lib.LastErrorText().toStdString();
    // QFile's user bits (0x0F00) describe the running user rather than the file itself, so the
    // mask drops them.
    EXPECT_EQ(QFile::permissions(file) & 0xF0FF, permissions);  // owner, group, others
    EXPECT_TRUE(test::qpdfCheck(file).ok());
    EXPECT_EQ(test::pdfText(file).count(QStringLiteral("Stamped")), 3);
    // Hidden is included so that dot-named temporary files are counted too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(DocumentTest, FailedSaveLeavesTheTargetAsItWasAndNoTemporaryFile) {
    ASSERT_EQ(m_lib.LoadFromFile(test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"))),
              1);
    stampEveryPage(m_lib);
    const QString target = fixture("target.pdf", {{400, 300}});
    const QByteArray before = fileBytes(target);

    // A disk that fills up while the file is written: writes beyond 4 KB fail.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the later setrlimit can raise it back to the saved value.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int saved = m_lib.SaveToFile(target);
    // The limit and the signal handler are restored right after the one save, so the checks below
    // and later tests can write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    // The failed save returns 0 with a reason, leaves the target byte for byte as it was and
    // leaves only target.pdf in the directory.
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(m_lib.LastErrorText().isEmpty());
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("target.pdf")});
    // Once there is room again, the same document saves.
    EXPECT_EQ(m_lib.SaveToFile(target), 1);
    EXPECT_TRUE(test::qpdfCheck(target).ok());

    // A missing parent folder and a path that names a directory are both refused.
    EXPECT_EQ(m_lib.SaveToFile(path("missing-folder/out.pdf")), 0);
    EXPECT_EQ(m_lib.SaveToFile(m_dir.path()), 0);
}

TEST_F(DocumentTest, PendingSaveReplacesTheTargetOnlyWhenCommitted) {
    const QString target = fixture("target.pdf", {{400, 300}});
    const QByteArray before = fileBytes(target);
    ASSERT_EQ(m_lib.LoadFromFile(fixture("source.pdf", {{400, 300}, {400, 300}})), 1);
    stampEveryPage(m_lib);
    const auto files = [this] { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const QStringList untouched{QStringLiteral("source.pdf"), QStringLiteral("target.pdf")};
    {
        // The inner scope destroys the handle without a commit, and the check after the scope
        // shows that destruction removes the waiting file. Until commit, SaveToPendingFile leaves
        // the target itself untouched.
        PendingFile dropped = m_lib.SaveToPendingFile(target);
        ASSERT_TRUE(dropped.isPending()) << m_lib.LastErrorText().toStdString();
        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(files().size(), 3);  // the new version waits beside the target
    }
    EXPECT_EQ(files(), untouched);  // dropped uncommitted: nothing left behind
    EXPECT_EQ(fileBytes(target), before);

    // After commit the waiting file has replaced the target: the handle no longer pends, both
    // stamps are in the target and no extra file remains.
    PendingFile pending = m_lib.SaveToPendingFile(target);
    QString error;
    ASSERT_TRUE(pending.commit(error)) << error.toStdString();
    EXPECT_FALSE(pending.isPending());
    EXPECT_EQ(test::pdfText(target).count(QStringLiteral("Stamped")), 2);
    EXPECT_EQ(files(), untouched);

    // A folder takes the target's name before the commit: the commit fails with a reason and
    // leaves no temporary file.
    const QString blocked = path(QStringLiteral("blocked.pdf"));
    // The pending file is written first and the folder is created afterwards, so the failure can
    // only happen at commit time.
    PendingFile late = m_lib.SaveToPendingFile(blocked);
    ASSERT_TRUE(late.isPending());
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_FALSE(late.commit(error));
    EXPECT_TRUE(error.contains(QStringLiteral("blocked.pdf"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(files(), untouched);
    // A directory given as the target is refused at once: the handle comes back not pending.
    EXPECT_FALSE(m_lib.SaveToPendingFile(m_dir.path()).isPending());
}

// Each strength maps to the security handler revision that qpdf reports: strength 1 to R = 3, 2 to
// R = 4 and 3 to R = 6.
TEST_F(DocumentTest, EncryptedSaveOpensOnlyWithItsPassword) {
    struct Case {
        int strength;
        const char* revision;
    };
    for (const Case c : {Case{1, "R = 3"}, Case{2, "R = 4"}, Case{3, "R = 6"}}) {
        SCOPED_TRACE(c.strength);
        // Every pass rewrites plain.pdf and locked.pdf, so the documents from the previous pass
        // are removed before this load.
        ASSERT_EQ(m_lib.LoadFromFile(fixture("plain.pdf", {{400, 300}})), 1);
        // The resulting permissions must read as checked below: modifying other content is not
        // allowed, while high-resolution printing and extraction for any purpose are allowed.
        const int permissions = m_lib.EncodePermissions(1, 1, 0, 1, 0, 1, 1, 1);
        ASSERT_EQ(m_lib.Encrypt(QStringLiteral("secret"), QStringLiteral("secret"), c.strength,
                                permissions),
                  1);
        const QString out = path("locked.pdf");
        ASSERT_EQ(m_lib.SaveToFile(out), 1);
        m_lib.RemoveDocument(m_lib.SelectedDocument());

        // With both passwords set to "secret", neither qpdf nor the library can read the file
        // without it, and the library needs SetAdvancePassword before its load.
        EXPECT_FALSE(test::qpdfCheck(out).ok());
        EXPECT_TRUE(test::qpdfCheck(out, QStringLiteral("secret")).ok());
        EXPECT_EQ(m_lib.LoadFromFile(out), 0);
        EXPECT_EQ(m_lib.LastErrorCode(), 404);
        m_lib.SetAdvancePassword(QStringLiteral("secret"));
        EXPECT_EQ(m_lib.LoadFromFile(out), 1);
        m_lib.RemoveDocument(m_lib.SelectedDocument());

        const QString shown =
            test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                   QStringLiteral("--password=secret"), out})
                .output;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.revision))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("modify other: not allowed")));
        EXPECT_TRUE(shown.contains(QStringLiteral("print high resolution: allowed")));
        EXPECT_TRUE(shown.contains(QStringLiteral("extract for any purpose: allowed")));
    }
}

// The file is opened with the user password "view" and saved with KeepOriginalProtection. The
// output must still need a password, still accept "master" as the owner password, and give the
// same qpdf encryption report as the source.
TEST_F(DocumentTest, OriginalProtectionIsKeptWhenOpenedWithTheUserPassword) {
    for (const char* name : {"qpdf-enc-rc4-128-user-view-owner-master.pdf",
                             "qpdf-enc-aes256-user-view-owner-master.pdf"}) {
        SCOPED_TRACE(name);
        const QString source = test::corpusFile(QString::fromUtf8(name));
        m_lib.SetAdvancePassword(QStringLiteral("view"));
        ASSERT_EQ(m_lib.LoadFromFile(source), 1);
        EXPECT_EQ(m_lib.KeepOriginalProtection(), 1);
        stampEveryPage(m_lib);
        const QString out = path("kept.pdf");
        ASSERT_EQ(m_lib.SaveToFile(out), 1) << m_lib.LastErrorText().toStdString();
        m_lib.RemoveDocument(m_lib.SelectedDocument());

        EXPECT_FALSE(test::qpdfCheck(out).ok());
        EXPECT_TRUE(test::qpdfCheck(out, QStringLiteral("view")).ok());
        const auto show = [](const QString& file, const char* password) {
            QString text = test::runTool(QStringLiteral("qpdf"),
                                         {QStringLiteral("--show-encryption"),
                                          QStringLiteral("--password=") + password, file})
                               .output;
            // Which password was supplied differs by design; everything else must match.
            return text.remove(QRegularExpression(QStringLiteral("Supplied password is [^\n]*\n")));
        };
        // Compares the full encryption reports of source and output, both opened with the owner
        // password.
        EXPECT_EQ(show(out, "master"), show(source, "master"));
        EXPECT_TRUE(
            test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                   QStringLiteral("--password=master"), out})
                .output.contains(QStringLiteral("Supplied password is owner password")));
        // The stamp is readable once the user password is supplied.
        EXPECT_TRUE(
            test::pdfText(out, 1, 1, QStringLiteral("view")).contains(QStringLiteral("Stamped")));
    }
}

TEST_F(DocumentTest, OwnerOnlyProtectionIsKeptWhenOpenedWithoutAPassword) {
    // Opens without a password; its owner password (unknown here) must still guard it after.
    const QString source = test::corpusFile(QStringLiteral("qpdf-encrypted-with-images.pdf"));
    ASSERT_EQ(m_lib.LoadFromFile(source), 1);
    ASSERT_EQ(m_lib.KeepOriginalProtection(), 1);
    stampEveryPage(m_lib);
    ASSERT_EQ(m_lib.SaveToFile(path("kept.pdf")), 1);
    const auto show = [](const QString& file) {
        return test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), file})
            .output;
    };
    // Confirms that the source really is encrypted, so the equal reports below are not two reports
    // of no encryption.
    EXPECT_TRUE(show(source).contains(QStringLiteral("R = ")));
    EXPECT_EQ(show(path("kept.pdf")), show(source));
    EXPECT_TRUE(test::qpdfCheck(path("kept.pdf")).ok());
}

// A plain file reports no encryption, so there is nothing to keep and KeepOriginalProtection
// returns 0; saving still works.
TEST_F(DocumentTest, UnprotectedDocumentHasNoProtectionToKeep) {
    ASSERT_EQ(m_lib.LoadFromFile(fixture("plain.pdf", {{400, 300}})), 1);
    EXPECT_EQ(m_lib.IsEncrypted(), 0);
    EXPECT_EQ(m_lib.KeepOriginalProtection(), 0);
    ASSERT_EQ(m_lib.SaveToFile(path("out.pdf")), 1);
    EXPECT_TRUE(test::qpdfCheck(path("out.pdf")).ok());
}

// Information entries 5 and 6 accept a non-ASCII string and read back unchanged after a save and a
// reload, while entry 7 is refused.
TEST_F(DocumentTest, InformationAndOpenActionAreWritten) {
    ASSERT_EQ(m_lib.LoadFromFile(test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"))),
              1);
    EXPECT_EQ(m_lib.GetInformation(6), QStringLiteral("pdfTeX-1.40.23"));
    // The string holds non-ASCII characters, so the round trip checks the encoding as well.
    const QString maker = QStringLiteral("Vellora (https://vellora.example) – ünïcode");
    EXPECT_EQ(m_lib.SetInformation(5, maker), 1);
    EXPECT_EQ(m_lib.SetInformation(6, maker), 1);
    EXPECT_EQ(m_lib.SetInformation(7, maker), 0);
    EXPECT_EQ(m_lib.SetOpenActionDestinationFull(1, 100, 2, 0, 0, 0, 0), 1);
    ASSERT_EQ(m_lib.SaveToFile(path("out.pdf")), 1);
    m_lib.RemoveDocument(m_lib.SelectedDocument());

    ASSERT_EQ(m_lib.LoadFromFile(path("out.pdf")), 1);
    EXPECT_EQ(m_lib.GetInformation(5), maker);
    EXPECT_EQ(m_lib.GetInformation(6), maker);
    const test::PdfObjects objects = test::readPdfObjects(path("out.pdf"));
    const QString catalogText =
        test::runTool(QStringLiteral("qpdf"),
                      {QStringLiteral("--show-object=trailer"),
                       QStringLiteral("--filtered-stream-data"), path("out.pdf")})
            .output;
    bool found = false;
    // Finds the catalog among all objects and checks its open action. It must be an array of five
    // items: the first is page 1's object reference, the second /XYZ and the last 1.0.
    for (const QJsonValue& object : objects.objects) {
        const QJsonObject dict = object.toObject().value(QStringLiteral("value")).toObject();
        if (dict.value(QStringLiteral("/Type")).toString() != QStringLiteral("/Catalog")) continue;
        const QJsonArray action = dict.value(QStringLiteral("/OpenAction")).toArray();
        ASSERT_EQ(action.size(), 5);
        EXPECT_EQ(action.at(0).toString(), objects.pageIds.value(0));
        EXPECT_EQ(action.at(1).toString(), QStringLiteral("/XYZ"));
        EXPECT_DOUBLE_EQ(action.at(4).toDouble(), 1.0);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(DocumentTest, PagesAreAddedCopiedAndRemoved) {
    const QString source = test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    ASSERT_EQ(m_lib.LoadFromFile(source), 1);
    const int sourceId = m_lib.SelectedDocument();
    ASSERT_EQ(m_lib.LoadFromFile(fixture("work.pdf", {{300, 200}})), 1);
    const int work = m_lib.SelectedDocument();

    // "3,1-2," appends source pages 3, 1 and 2 to the one-page work document, giving 1 + 3 = 4
    // pages. Ranges are separated by commas, and this one ends with a trailing comma.
    EXPECT_EQ(m_lib.CopyPageRanges(sourceId, QStringLiteral("3,1-2,")), 1);
    EXPECT_EQ(m_lib.PageCount(), 4);
    // The four-page source has no page 9, so the copy is refused and nothing is added.
    EXPECT_EQ(m_lib.CopyPageRanges(sourceId, QStringLiteral("9,")), 0);
    EXPECT_EQ(m_lib.RemoveDocument(sourceId), 1);  // copies outlive their source
    ASSERT_EQ(m_lib.SelectedDocument(), work);

    ASSERT_EQ(m_lib.SelectPage(1), 1);
    // NewPage appends after the last page, returns its number 5 and comes out 300 points wide,
    // like page 1.
    EXPECT_EQ(m_lib.NewPage(), 5);
    EXPECT_DOUBLE_EQ(m_lib.PageWidth(), 300);
    // The new page is the selected one: what changes the selected page changes page 5 alone.
    EXPECT_EQ(m_lib.SetPageDimensions(300, 100), 1);
    ASSERT_EQ(m_lib.SelectPage(1), 1);
    EXPECT_DOUBLE_EQ(m_lib.PageHeight(), 200);
    ASSERT_EQ(m_lib.SelectPage(5), 1);
    EXPECT_DOUBLE_EQ(m_lib.PageHeight(), 100);
    EXPECT_EQ(m_lib.InsertPages(1, 2), 1);  // two blank pages before page 1
    EXPECT_EQ(m_lib.PageCount(), 7);
    EXPECT_EQ(m_lib.ClonePages(4, 5, 2), 1);  // copies of source pages 3 and 1, twice
    // Clones go to the end: 7 + 2 × 2 = 11.
    EXPECT_EQ(m_lib.PageCount(), 11);
    // A first page after the last page is refused.
    EXPECT_EQ(m_lib.ClonePages(5, 4, 1), 0);
    // Page 2 is the second blank page. Shrinking it makes it the small blank that is left once
    // page 1 is deleted.
    ASSERT_EQ(m_lib.SelectPage(2), 1);
    EXPECT_EQ(m_lib.SetPageDimensions(100, 50), 1);
    EXPECT_DOUBLE_EQ(m_lib.PageWidth(), 100);
    // Deleting the first blank page leaves 10 pages.
    EXPECT_EQ(m_lib.DeletePages(1, 1), 1);
    EXPECT_EQ(m_lib.PageCount(), 10);
    // After the deletion, page 11 lies beyond the end.
    EXPECT_EQ(m_lib.DeletePages(11, 1), 0);
    EXPECT_EQ(m_lib.SelectPage(11), 0);
    EXPECT_EQ(m_lib.SelectPage(0), 0);
    ASSERT_EQ(m_lib.SaveToFile(path("out.pdf")), 1);
    EXPECT_TRUE(test::qpdfCheck(path("out.pdf")).ok());

    // Order: [small blank] work, s3, s1, s2, new, s3, s1, s3, s1.
    const auto pageText = [&](int n) { return test::pdfText(path("out.pdf"), n, n).simplified(); };
    const auto sourceText = [&](int n) { return test::pdfText(source, n, n).simplified(); };
    // The source page must have text, or two empty strings would compare equal and pass.
    ASSERT_FALSE(sourceText(3).isEmpty());
    EXPECT_EQ(pageText(3), sourceText(3));
    EXPECT_EQ(pageText(4), sourceText(1));
    EXPECT_EQ(pageText(5), sourceText(2));
    EXPECT_EQ(pageText(7), sourceText(3));
    EXPECT_EQ(pageText(10), sourceText(1));
    // Makes sure source pages 1 and 3 differ, so the order checks above can tell them apart.
    EXPECT_NE(sourceText(1), sourceText(3));
}

// AnalyseFile returns an id, and item 9 of that id reads back as the page count in text form. A
// locked file without the right password gives 0 and code 404. After DeleteAnalysis, the id yields
// an empty string.
TEST_F(DocumentTest, AnalysisGivesThePageCountOrAsksForThePassword) {
    const int id =
        m_lib.AnalyseFile(test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), {});
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 0);
    EXPECT_EQ(m_lib.GetAnalysisInfo(id, 9), QStringLiteral("4"));
    EXPECT_EQ(m_lib.DeleteAnalysis(id), 1);
    EXPECT_EQ(m_lib.GetAnalysisInfo(id, 9), QString());
    const QString locked =
        test::corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"));
    EXPECT_EQ(m_lib.AnalyseFile(locked, {}), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 404);
    const int unlocked = m_lib.AnalyseFile(locked, QStringLiteral("view"));
    ASSERT_GT(unlocked, 0);
    EXPECT_EQ(m_lib.GetAnalysisInfo(unlocked, 9), QStringLiteral("30"));
}

TEST_F(DocumentTest, ClonedPageLeavesItsAnnotationsToTheOriginal) {
    const QString source = test::corpusFile(QStringLiteral("pysample-annotated_pdf.pdf"));
    // The sample must carry annotations, or the counts below would prove nothing.
    const int annotations = test::annotationCount(source);
    ASSERT_GT(annotations, 0);
    ASSERT_EQ(m_lib.LoadFromFile(source), 1);
    ASSERT_EQ(m_lib.ClonePages(1, 1, 1), 1);
    ASSERT_EQ(m_lib.SaveToFile(path("out.pdf")), 1);
    EXPECT_TRUE(test::qpdfCheck(path("out.pdf")).ok());
    // The original page keeps all of its annotations, and its clone gets none.
    EXPECT_EQ(test::annotationCount(path("out.pdf"), 1), annotations);
    EXPECT_EQ(test::annotationCount(path("out.pdf"), 2), 0);
}

// The drawing tests show that capturing a page takes it out of its document. Neither a capture nor
// a deletion may remove the only page.
TEST_F(DocumentTest, TheLastPageCannotLeaveTheDocument) {
    ASSERT_EQ(m_lib.LoadFromFile(fixture("one.pdf", {{300, 200}})), 1);
    EXPECT_EQ(m_lib.CapturePage(1), 0);
    EXPECT_EQ(m_lib.DeletePages(1, 1), 0);
    EXPECT_EQ(m_lib.PageCount(), 1);
}

// Pages that share their resources (one indirect dictionary, one inherited from the page tree,
// or one shared /Font dictionary): what is drawn on one page adds nothing to the others.
TEST_F(DocumentTest, DrawingOnOnePageLeavesSharedResourcesAlone) {
    struct Case {
        const char* what;
        const char* pages;  // the page tree, objects 2 on; pages are 4 and 5
    } const cases[] = {
        {"one indirect resource dictionary",
         "2 0 obj << /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >> endobj "
         "3 0 obj << /Font << /F1 6 0 R >> >> endobj "
         "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 3 0 R >> endobj "
         "5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources 3 0 R >> "
         "endobj "},
        {"resources inherited from the page tree",
         "2 0 obj << /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 /Resources 3 0 R >> endobj "
         "3 0 obj << /Font << /F1 6 0 R >> >> endobj "
         "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >> endobj "
         "5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >> endobj "},
        {"one shared font dictionary",
         "2 0 obj << /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >> endobj "
         "3 0 obj << /F1 6 0 R >> endobj "
         "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font 3 0 R "
         ">> >> endobj "
         "5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font 3 0 R "
         ">> >> endobj "},
    };
    // n numbers the files of each case; it is bumped on its second use, so both file names of one
    // case share the same number.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = m_dir.filePath(QStringLiteral("shared%1.pdf").arg(n));
        const QString stamped = m_dir.filePath(QStringLiteral("stamped%1.pdf").arg(n++));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written without a cross-reference table: qpdf finds the objects by their headers.
        QByteArray text =
            QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj ") + c.pages +
            "6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Courier >> endobj ";
        // Puts each object on a line of its own.
        text.replace("endobj ", "endobj\n");
        // /Size 7 covers objects 0 to 6.
        file.write(text + "trailer << /Root 1 0 R /Size 7 >>\n%%EOF\n");
        file.close();
        // A separate library per case, so each load starts with nothing selected.
        PdfLibrary lib;
        ASSERT_EQ(lib.LoadFromFile(source), 1) << lib.LastErrorText().toStdString();
        ASSERT_EQ(lib.SelectPage(1), 1);
        // Helvetica is added to page 1, whose resources already hold /F1, so the new font needs an
        // entry that only page 1 sees.
        ASSERT_GT(lib.AddStandardFont(kHelvetica), 0);
        ASSERT_EQ(lib.DrawText(20, 20, QStringLiteral("Only here")), 1);
        ASSERT_EQ(lib.SaveToFile(stamped), 1) << lib.LastErrorText().toStdString();

        const test::PdfObjects objects = test::readPdfObjects(stamped);
        // Lists the font names a page sees, following its own /Resources or, when there are none,
        // its parent's, through indirect references.
        const auto fontsOf = [&](int page) {
            const QJsonObject dictionary = objects.pageDictionary(page);
            QJsonValue own = dictionary.value(QStringLiteral("/Resources"));
            if (own.isUndefined()) {  // inherited from the page tree
                own = objects.resolve(dictionary.value(QStringLiteral("/Parent")))
                          .toObject()
                          .value(QStringLiteral("/Resources"));
            }
            const QJsonObject resources = objects.resolve(own).toObject();
            return objects.resolve(resources.value(QStringLiteral("/Font"))).toObject().keys();
        };
        // Page 2 must still list only the original font, while page 1 lists it plus the added one.
        // With shared resources, a change made in place would show on both pages.
        EXPECT_EQ(fontsOf(2), QStringList{QStringLiteral("/F1")});
        EXPECT_EQ(fontsOf(1).size(), 2);
        EXPECT_TRUE(test::pdfText(stamped, 1, 1).contains(QStringLiteral("Only here")));
        EXPECT_FALSE(test::pdfText(stamped, 2, 2).contains(QStringLiteral("Only here")));
    }
}

// Copies of page ranges walk only the pages the document has, in the order asked for.
TEST_F(DocumentTest, PageRangesCopyInTheirOrderWhateverTheirEnds) {
    const QString path = m_dir.filePath(QStringLiteral("three.pdf"));
    ASSERT_TRUE(test::writeFixturePdf(
        path, {test::FixturePage(), test::FixturePage(200, 100), test::FixturePage(100, 50)}));
    PdfLibrary lib;
    ASSERT_EQ(lib.LoadFromFile(path), 1);
    const int doc = lib.SelectedDocument();
    // "3-1" walks downward through pages 3, 2 and 1, and "2-2147483647" stops at the last page,
    // giving 2 and 3. Five copies after three pages make 8 pages, with widths 100, 200, 400, 200
    // and 100 on pages 4 to 8.
    ASSERT_EQ(lib.CopyPageRanges(doc, QStringLiteral("3-1,2-2147483647,")), 1);
    ASSERT_EQ(lib.PageCount(), 8);
    // The first fixture page takes the default size, 400 wide here.
    const double widths[] = {100, 200, 400, 200, 100};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(lib.SelectPage(4 + i), 1);
        EXPECT_DOUBLE_EQ(lib.PageWidth(), widths[i]) << i;
    }
}

}  // namespace
}  // namespace vellora
