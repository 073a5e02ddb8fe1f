/*
 * Plain value structs, one per watermark kind, holding every setting as fields shaped like their
 * INI keys, each starting at the value a new record holds. The defaulted operator== compares every
 * member in declaration order, strings included, so a record differing only in its replaced Text
 * compares unequal. The number check builds default instances of these structs to take fallback
 * values from, so changing an initialiser here also changes what an out-of-range number is reset
 * to.
 */
#pragma once

#include <QList>
#include <QString>

namespace vellora {

// The settings records of the five watermark kinds. Members are declared in the order their INI
// keys are written and read (watermark_key_blocks.h), and initialised to the values a newly
// created record holds. Colours are 0x00BBGGRR integers; P-prefixed lengths are PDF points, the
// unprefixed twins the value as the editor shows it (percent or the display unit).

struct STextWM {
    QString Name = QStringLiteral("Text Watermark");
    QString Text;  // TextShow with "%LocalDate%"/"%LocalTime%" already replaced
    QString TextShow = QStringLiteral("Vellora");
    QString Font;
    int StandardFont = 1;
    int EmFont = 1;
    int CharSize = 24;
    // In the 0x00BBGGRR layout, 0xFF0000 sets only the blue byte, so new text starts blue.
    int CharClr = 0xFF0000;
    int Bold = 0;
    int Italic = 0;
    int Underline = 0;
    int FixOrFit = 1;  // non-zero: fixed size at Position; 0: fit to margins
    int AsBK = 0;
    int TileStyle = 0;
    double POffX = 5.0;
    double POffY = 5.0;
    int Position = 3;
    double PTop = 168.0;
    double PBottom = 168.0;
    double PLeft = 119.0;
    double PRight = 119.0;
    // "Use %" starts on, so Top, Bottom, Left and Right start as percentages, and their ranges
    // come from margin() with this flag.
    int Percentage = 1;
    double OffX = 0.07;
    double OffY = 0.07;
    double Top = 20.0;
    double Bottom = 20.0;
    double Left = 20.0;
    double Right = 20.0;
    // The first member whose value the number check visits, because the ranges of the
    // unit-dependent lengths are taken from it.
    int Units = 0;
    int EffectOp = 100;
    int Rotation = 0;
    int Shadow = 0;
    int SWOpacity = 39;
    int SWAngle = 30;
    double SWDistance = 0.14;
    // 0xC8C8C8 has equal bytes, so it is the same grey in either byte order.
    int SWColor = 0xC8C8C8;
    int PageRGSel = 0;
    int PageOnSel = 0;
    QString PageNum;
    int AppLink = 0;
    int LinkSel = 0;
    QString LinkWeb;
    int LinkPage = 1;
    // This initial -1 is also the fallback for LinkPageCBSel, so it replaces an out-of-range value
    // only where kRelativePage admits -1; otherwise the value is clamped.
    int LinkPageCBSel = -1;
    QString LinkPDFPath;
    int LinkOtherPage = 0;
    int LinkBorder = 0;
    QString FormatDate = QStringLiteral("%A,%B %d,%Y");
    QString FormatTime = QStringLiteral("%#I:%M:%S %p");
    int UseDate = 0;
    int DateFormat = 0;
    QString strDateFormat;
    int UseTime = 0;
    int TimeFormat = 0;
    QString strTimeFormat;

    bool operator==(const STextWM&) const = default;
};

struct SDateTimeWM {
    QString Name = QStringLiteral("Dynamic Datetime watermark");
    int Format = -1;
    QString Text = QStringLiteral("print at:{MM-dd-yy}");
    double PX = 0.0;
    double PY = 0.0;
    double X = 0.0;
    double Y = 0.0;
    QString Font;
    int CharSize = 24;
    int CharClr = 0xFF0000;
    int Position = 3;
    double PTop = 168.0;
    double PBottom = 168.0;
    double PLeft = 119.0;
    double PRight = 119.0;
    int Percentage = 1;
    double Top = 20.0;
    double Bottom = 20.0;
    double Left = 20.0;
    double Right = 20.0;
    int Units = 0;
    int PageRGSel = 0;
    int PageOnSel = 0;
    QString PageNum;
    int PageBorder = 0;
    // In the 0x00BBGGRR layout, 0x0000FF sets only the red byte, so the border starts red.
    int PageBorderClr = 0x0000FF;
    int PageFill = 0;
    // 0xFFFFFF is white in either byte order.
    int PageFillColor = 0xFFFFFF;
    int PageLineTK = 0;     // 0 thin, 1 medium, 2 thick
    int PageLineStyle = 0;  // 0 solid, 1 dashed, 2 beveled, 3 inset, 4 unlined

    bool operator==(const SDateTimeWM&) const = default;
};

struct SImageWM {
    QString Name = QStringLiteral("Image Watermark");
    QString ImgPath;
    // All four sizes start at zero; whether zero passes kPictureSize decides what the check does
    // with an untouched record.
    double PWidth = 0.0;
    double PHeight = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    int Fit = 0;
    int Stretch = 0;
    int Position = 3;
    double PTop = 168.0;
    double PBottom = 168.0;
    double PLeft = 119.0;
    double PRight = 119.0;
    int Percentage = 1;
    double Top = 20.0;
    double Bottom = 20.0;
    double Left = 20.0;
    double Right = 20.0;
    int Units = 0;
    int EffOpacity = 100;
    int Rotation = 0;
    int AsBK = 0;
    int Transparent = 0;
    int TSClr = 0xFFFFFF;
    int PageRGSel = 0;
    int PageOnSel = 0;
    QString PageNum;
    int AppLink = 0;
    int LinkSel = 0;
    QString LinkWeb;
    int LinkPage = 1;
    int LinkPageCBSel = -1;
    QString LinkPDFPath;
    int LinkOtherPage = 0;
    int LinkBorder = 0;

    bool operator==(const SImageWM&) const = default;
};

struct SPDFWM {
    QString Name = QStringLiteral("Vellora");
    QString Path;
    QString Password;  // in clear in memory; scrambled in files
    int PageCount = 0;
    QList<int> arrRange;  // source pages chosen for stamping, from 1
    // Checked against kPictureSize's sibling kPageChoice, the same range as the placement's
    // PageOnSel.
    int RangeSel = 1;
    QString Range;
    int EffOpacity = 100;
    int AsBK = 0;
    double PWidth = 0.0;
    double PHeight = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    int Fit = 1;
    int Stretch = 0;
    int Position = 3;
    double PTop = 168.0;
    double PBottom = 168.0;
    double PLeft = 119.0;
    double PRight = 119.0;
    int Percentage = 1;
    double Top = 20.0;
    double Bottom = 20.0;
    double Left = 20.0;
    double Right = 20.0;
    int Units = 0;
    int PageRGSel = 0;
    int PageOnSel = 0;
    QString PageNum;

    bool operator==(const SPDFWM&) const = default;
};

struct SShapeWM {
    QString Name = QStringLiteral("Shape Watermark");
    int Type = 2;  // 0 lines, 1 rectangle, 2 circle
    double PWidth = 0.0;
    double PHeight = 0.0;
    double Width = 2.38;
    double Height = 0.0;
    int Fit = 1;
    int Stretch = 0;
    int EffOpacity = 100;
    int Rotation = 0;
    int AsBK = 0;
    int Position = 3;
    double PTop = 168.0;
    double PBottom = 168.0;
    double PLeft = 119.0;
    double PRight = 119.0;
    int Percentage = 1;
    double Top = 20.0;
    double Bottom = 20.0;
    double Left = 20.0;
    double Right = 20.0;
    int Units = 0;
    // Zero is black, whatever the byte order.
    int FillClr = 0x000000;
    int FillMode = 1;
    // As with the text colour, 0xFF0000 sets only the blue byte.
    int LineClr = 0xFF0000;
    int LineStyle = 1;
    int LineDashed = 0;
    int LineWeight = 2;
    // ArcRadius is checked with the horizontal length range of the display unit, like the text
    // offsets.
    double ArcRadius = 0.07;
    int PageRGSel = 0;
    int PageOnSel = 0;
    QString PageNum;
    int AppLink = 0;
    int LinkSel = 0;
    QString LinkWeb;
    int LinkPage = 1;
    int LinkPageCBSel = -1;
    QString LinkPDFPath;
    int LinkOtherPage = 0;
    int LinkBorder = 0;

    bool operator==(const SShapeWM&) const = default;
};

}  // namespace vellora
