/*
 * Four threads each build their own PdfLibrary and load the same four-page file. Each adds a
 * standard font, a subsetted font and an image, stamps text and a rotated image on every page, and
 * saves to its own file. The only state the threads share is the temporary directory and the
 * results vector. Each thread writes just its own slot. After joining, the main thread checks
 * every output with qpdf and looks for each stamped line in its text.
 */
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vellora {
namespace {

// A batch runs one library per worker thread; the instances must not disturb each other.
TEST(PdfLibraryThreads, InstancesOnSeveralThreadsStampIndependently) {
    QTemporaryDir dir;
    constexpr int kWorkers = 4;
    // Sized before any thread starts, so no reallocation happens while workers write. -1 marks a
    // worker that never reached its end.
    std::vector<int> results(kWorkers, -1);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // w is captured by value so each thread keeps its own number. dir and results are shared
        // by reference.
        workers.emplace_back([&, w] {
            PdfLibrary lib;
            int ok =
                lib.LoadFromFile(test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")));
            const int standard = lib.AddStandardFont(4);
            const int subset = lib.AddSubsettedFont(QStringLiteral("DejaVu Sans"), 2, {});
            const int image =
                lib.AddImageFromFile(test::corpusFile(QStringLiteral("pysample-smile.png")), 0);
            // Font and image handles are positive on success. Any failure so far stops all
            // stamping.
            ok = ok && standard > 0 && subset > 0 && image > 0;
            // The && chain ends the loop at the first failing call. Odd pages use the standard
            // font and even pages the subsetted one, so page 3 gets the standard font. The image
            // turns by 15 * w degrees: 0, 15, 30 or 45.
            for (int n = 1; ok && n <= lib.PageCount(); ++n) {
                ok = lib.SelectPage(n) && lib.SelectFont(n % 2 ? standard : subset) &&
                     lib.SetTextSize(18) &&
                     lib.DrawText(40, 40, QStringLiteral("Worker %1 page %2").arg(w).arg(n)) &&
                     lib.SelectImage(image) && lib.DrawRotatedImage(300, 40, 30, 30, 15 * w);
            }
            ok = ok && lib.SaveToFile(dir.filePath(QStringLiteral("out%1.pdf").arg(w)));
            results[w] = ok ? 1 : 0;
        });
    }
    // Every thread is joined before its result or file is read.
    for (std::thread& t : workers) t.join();
    for (int w = 0; w < kWorkers; ++w) {
        SCOPED_TRACE(w);
        ASSERT_EQ(results[w], 1);
        const QString out = dir.filePath(QStringLiteral("out%1.pdf").arg(w));
        EXPECT_TRUE(test::qpdfCheck(out).ok());
        const QString text = test::pdfText(out);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_TRUE(text.contains(QStringLiteral("Worker %1 page %2").arg(w).arg(n)));
        }
    }
}

}  // namespace
}  // namespace vellora
