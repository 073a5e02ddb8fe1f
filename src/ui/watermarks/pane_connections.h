#pragma once

namespace vellora::ui {

class DocumentListPane;
class WatermarkListPane;

// The two panes of the main window work together: the document pane tells the watermark pane's
// preview which document to show, and that its documents are gone when the list is cleared.
// (The run flags they share are given to both when they are made.)
void connectPanes(DocumentListPane& documents, WatermarkListPane& watermarks);

}  // namespace vellora::ui
