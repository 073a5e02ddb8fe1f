#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"
#include "model/watermark_data.h"
#include "shell/settings.h"

class QWidget;

namespace vellora::ui {

// Codes of the four actions, as LastAction keeps them.
enum ActionCode : int {
    kActionAddWatermark = 0,
    kActionSaveAs = 1,
    kActionPrintOnly = 2,
    kActionAddAndPrint = 4,
};

// The four actions of the main window: each rebuilds the page plans, asks or collects what it
// needs (a question, a file name, the print dialog), runs the batch run dialog over the document
// list and ends with its prompt.
class ActionRunner : public QObject {
    Q_OBJECT
  public:
    ActionRunner(QWidget* window, CPDFDocmentsList& documents, const CWatermarkList& watermarks,
                 const SSetting& settings);

    int lastAction() const { return m_lastAction; }
    void start(int code);

  signals:
    void lastActionChanged(int code);
    // Relayed from the batch run dialog while it runs, for the document rows.
    void runStarted();
    void documentStarted(int index);
    void documentFinished(int index, const vellora::DocumentResult& result);

  private:
    bool confirmAddWatermark();
    std::optional<QString> askSaveAsPath();
    bool askPrintOptions(RunParameters& parameters);
    void openResults(int code, const RunResults& results, const RunParameters& parameters,
                     const std::vector<DocumentResult>& outcomes);

    QWidget* m_window;
    CPDFDocmentsList& m_documents;
    const CWatermarkList& m_watermarks;
    const SSetting& m_settings;
    int m_lastAction = kActionAddWatermark;
};

}  // namespace vellora::ui
