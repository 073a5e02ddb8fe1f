#pragma once

#include <QByteArray>

namespace vellora::test {

// A watermark list file of one ticked text watermark named "Stamp" that writes `text` in red
// Helvetica of `size` points: easy to find in a page picture and in the page content.
inline QByteArray oneTextWatermarkList(const QByteArray& text, int size) {
    return "[Main]\nFileCount=1\n"
           "[WatermarkList0]\nWMType=0\nWMstrType=Text\nWMOnCheck=1\nWMName=Stamp\n"
           "TextWMName=Stamp\nTextWMText=" +
           text +
           "\nTextWMFont=Helvetica\nTextWMStandardFont=1\n"
           "TextWMCharSize=" +
           QByteArray::number(size) + "\nTextWMCharClr=255\n";
}

}  // namespace vellora::test
