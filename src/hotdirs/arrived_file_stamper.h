#pragma once

#include <QString>
#include <QStringList>

#include "engine/run_parameters.h"
#include "engine/run_targets.h"
#include "model/watermark_data.h"

namespace vellora {

class PdfLibrary;
class RunControl;

// Stamps one file that arrived in a hot directory, as a run of one document would: opened as the
// worker takes it, tried with no password and then with each of `passwords`, saved to
// `targets` (committed before it returns).
DocumentResult stampArrivedFile(PdfLibrary& library, RunControl& control,
                                const CWatermarkList& watermarks, const RunParameters& parameters,
                                const QString& path, const DocumentTargets& targets,
                                const QStringList& passwords);

}  // namespace vellora
