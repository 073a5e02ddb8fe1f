#pragma once

#include <QString>

// Locations the tests read from; fixed at configure time.
namespace vellora::test {

inline QString corpusFile(const QString& name) {
    return QStringLiteral(VELLORA_CORPUS_DIR "/") + name;
}

// Inputs that once made the program fail, kept beside the corpus.
inline QString regressionFile(const QString& name) {
    return QStringLiteral(VELLORA_CORPUS_DIR "/../regressions/") + name;
}

inline QString sourceFile(const QString& relative) {
    return QStringLiteral(VELLORA_SOURCE_DIR "/") + relative;
}

inline QString cliPath() {
    return QStringLiteral(VELLORA_CLI_PATH);
}

}  // namespace vellora::test
