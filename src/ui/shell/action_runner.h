#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"
#include "model/watermark_data.h"
#include "settings/extended_settings.h"
#include "settings/settings.h"

class QWidget;

namespace vellora::ui {

// The five actions of the main window (four that stamp, one that removes watermarks): each
// rebuilds the page plans, asks or collects what it needs (a question, a file name, the print
// dialog), runs the batch run dialog over the document list and ends with its prompt.
class ActionRunner : public QObject {
    Q_OBJECT
  public:
    ActionRunner(QWidget* window, CPDFDocmentsList& documents, const CWatermarkList& watermarks,
                 const SSetting& settings, const ExtendedSettings& extendedSettings);

    RunMode lastAction() const { return m_lastAction; }
    void start(RunMode mode);

  signals:
    void lastActionChanged(vellora::RunMode mode);
    // Relayed from the batch run dialog while it runs, for the document rows.
    void runStarted();
    void documentStarted(int index);
    void documentFinished(int index, const vellora::DocumentResult& result);

  private:
    // The question before the documents are changed in place, which says whether backups are
    // made.
    bool confirmInPlace(RunMode mode);
    std::optional<QString> askSaveAsPath();
    bool askPrintOptions(RunParameters& parameters);
    void openResults(RunMode mode, const RunResults& results, const RunParameters& parameters,
                     const std::vector<DocumentResult>& outcomes);

    QWidget* m_window;
    CPDFDocmentsList& m_documents;
    const CWatermarkList& m_watermarks;
    const SSetting& m_settings;
    const ExtendedSettings& m_extendedSettings;
    RunMode m_lastAction = RunMode::Save;
};

}  // namespace vellora::ui
