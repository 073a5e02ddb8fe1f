#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <vector>

#include "documents/pdf_documents_data.h"
#include "engine/batch_run.h"
#include "model/watermark_data.h"

namespace vellora::test {

// Writes a PDF whose pages are each filled with one colour (white for an invalid colour), of
// width x height points.
void writeColourPagesPdf(const QString& path, const QList<QColor>& pageColours, double width = 600,
                         double height = 800);
void writeBlankPdf(const QString& path, int pages, double width = 600, double height = 800);
// The whole contents of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// A small PNG of one colour.
void writeColourPng(const QString& path, const QColor& colour, int width, int height);

// A document record as adding the file to the list would make it.
CPDFDocmentsData documentRecord(const QString& path, const QString& password = {});

// Watermarks with every margin at `margin` points and the record's other values new.
CWatermarkData textWatermark(const QString& text, int position, double margin = 10);
CWatermarkData imageWatermark(const QString& imagePath, double width, double height, int position,
                              double margin = 10);
CWatermarkData pdfPageWatermark(const QString& path, const QList<int>& pages);
CWatermarkData shapeWatermark(int type, double width, double height, int position,
                              double margin = 10);
// In Courier, in a box filled blue and framed red.
CWatermarkData dateTimeWatermark(const QString& text, int position, double margin = 10);

// Run parameters whose settings make no backup.
RunParameters noBackup();
// Builds the page plans and runs, applying each result to its record as the owner of the list
// does; `results`, when given, receives every document's result.
RunResults runBatch(CPDFDocmentsList& documents, const CWatermarkList& watermarks,
                    RunParameters parameters = noBackup(),
                    std::vector<DocumentResult>* results = nullptr);

}  // namespace vellora::test
