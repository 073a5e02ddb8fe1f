/*
 * Builds, in qpdf's JSON form, the objects of a one-page PDF whose only text is tagged. The
 * catalog (1) points at the page tree (2) and at the structure tree root (7). Page 3 draws its
 * text from content stream 4 using font 5. Structure element 8 (Document) holds paragraph 6, whose
 * /K 0 names the marked content with MCID 0 in stream 4. Parent tree 9 maps the page's
 * /StructParents 0 back to element 6.
 */
#include "support/tagged_document.h"

#include <QJsonArray>

#include "support/qpdf_json_files.h"

namespace vellora::test {

QJsonObject taggedDocumentObjects() {
    // Wraps a dictionary in the {"value": ...} shape that qpdf's JSON gives to non-stream objects;
    // the one stream, object 4, is made by jsonStream instead.
    const auto object = [](const QJsonObject& value) {
        return QJsonObject{{QStringLiteral("value"), value}};
    };
    // References are written as "N 0 R" strings. /Size is 10 because the highest object number is
    // 9. /ParentTreeNextKey 1 is one past 0, the only /StructParents key in use.
    return {
        {"obj:1 0 R", object({{"/Type", "/Catalog"},
                              {"/Pages", "2 0 R"},
                              {"/StructTreeRoot", "7 0 R"},
                              {"/MarkInfo", QJsonObject{{"/Marked", true}}},
                              {"/Lang", "u:en"}})},
        {"obj:2 0 R", object({{"/Type", "/Pages"}, {"/Kids", QJsonArray{"3 0 R"}}, {"/Count", 1}})},
        {"obj:3 0 R", object({{"/Type", "/Page"},
                              {"/Parent", "2 0 R"},
                              {"/MediaBox", QJsonArray{0, 0, 400, 300}},
                              {"/Contents", "4 0 R"},
                              {"/Resources", QJsonObject{{"/Font", QJsonObject{{"/F1", "5 0 R"}}}}},
                              {"/StructParents", 0}})},
        {"obj:4 0 R", test::jsonStream("/P <</MCID 0>> BDC BT /F1 24 Tf 40 240 Td (Tagged text) "
                                       "Tj ET EMC\n")},
        {"obj:5 0 R",
         object({{"/Type", "/Font"}, {"/Subtype", "/Type1"}, {"/BaseFont", "/Helvetica"}})},
        {"obj:6 0 R", object({{"/Type", "/StructElem"},
                              {"/S", "/P"},
                              {"/P", "8 0 R"},
                              {"/Pg", "3 0 R"},
                              {"/K", 0}})},
        {"obj:7 0 R", object({{"/Type", "/StructTreeRoot"},
                              {"/K", "8 0 R"},
                              {"/ParentTree", "9 0 R"},
                              {"/ParentTreeNextKey", 1}})},
        {"obj:8 0 R", object({{"/Type", "/StructElem"},
                              {"/S", "/Document"},
                              {"/P", "7 0 R"},
                              {"/K", QJsonArray{"6 0 R"}}})},
        {"obj:9 0 R", object({{"/Nums", QJsonArray{0, QJsonArray{"6 0 R"}}}})},
        {"trailer", object({{"/Root", "1 0 R"}, {"/Size", 10}})},
    };
}

}  // namespace vellora::test
