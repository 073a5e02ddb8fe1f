#pragma once

#include <QString>

#include <vector>

namespace vellora {

// A stretch of text that runs in one direction.
struct DirectionalRun {
    qsizetype start = 0;  // UTF-16 offset in the text
    qsizetype length = 0;
    bool rightToLeft = false;
};

// The runs of a single line in visual order, left to right. A compact form of the Unicode
// bidirectional algorithm without explicit embeddings: the paragraph takes the direction of its
// first strong character; numbers keep left-to-right order inside right-to-left text; neutrals
// take the direction of the strong text around them, or the paragraph's when it differs.
std::vector<DirectionalRun> visualRuns(const QString& text);

}  // namespace vellora
