#pragma once

#include <qpdf/QPDFTokenizer.hh>

#include <cstddef>
#include <string>
#include <vector>

namespace vellora {

// One lexical token of a content stream and where it lies in the data.
struct ContentToken {
    QPDFTokenizer::token_type_e type = QPDFTokenizer::tt_bad;
    std::string value;  // names and strings decoded, others as written
    size_t start = 0;
    size_t end = 0;

    bool isOperator(const char* name) const {
        return type == QPDFTokenizer::tt_word && value == name;
    }
};

// The tokens of content-stream data, inline image data as one token; a token that cannot be read
// is kept as tt_bad and reading goes on after it.
std::vector<ContentToken> contentTokens(const std::string& data);

}  // namespace vellora
