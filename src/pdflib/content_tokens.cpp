#include "content_tokens.h"

#include <qpdf/BufferInputSource.hh>

#include <memory>

namespace vellora {

std::vector<ContentToken> contentTokens(const std::string& data) {
    auto input = std::make_shared<BufferInputSource>("content", data);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    std::vector<ContentToken> tokens;
    for (;;) {
        const qpdf_offset_t before = input->tell();
        QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
        if (token.getType() == QPDFTokenizer::tt_eof) break;
        ContentToken t;
        t.type = token.getType();
        t.value =
            token.getType() == QPDFTokenizer::tt_word ? token.getRawValue() : token.getValue();
        t.start = static_cast<size_t>(input->getLastOffset());
        t.end = static_cast<size_t>(input->tell());
        tokens.push_back(std::move(t));
        // A token that read nothing would never end.
        if (input->tell() <= before) break;
        if (tokens.back().isOperator("ID")) {
            // The byte after ID belongs to the operator; the image data follows it.
            char separator = 0;
            input->read(&separator, 1);
            tokenizer.expectInlineImage(input);
        }
    }
    return tokens;
}

}  // namespace vellora
