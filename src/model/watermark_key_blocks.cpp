/*
 * Maps each of the five watermark record types to its INI keys, and reads or writes them. One
 * visit function per record lists the fields as (key suffix, field) pairs. The same list drives
 * both directions: writeBlock passes an IniKeyWriter as the visitor and readBlock an IniKeyReader,
 * each bound to a section and a kind prefix, so a field added to a visit function is both written
 * and read. The public IniFile overloads choose the prefix and the visit function. The path
 * overloads wrap them with a load and, for writers, a save.
 */
#include "model/watermark_key_blocks.h"

#include "model/ini_key_visitors.h"

namespace vellora {

namespace {

// The fields of each record in key order. A visitor gets (key suffix, field) for plain fields,
// and password()/pageList() for the two fields with their own encoding.

template <typename V>
void visitText(STextWM& r, V& v) {
    // Text lists its placement fields inline because OffX and OffY sit between Percentage and Top,
    // and visitPlacement does not give that order.
    v("Name", r.Name), v("Text", r.Text), v("TextShow", r.TextShow), v("Font", r.Font);
    v("StandardFont", r.StandardFont), v("EmFont", r.EmFont), v("CharSize", r.CharSize);
    v("CharClr", r.CharClr), v("Bold", r.Bold), v("Italic", r.Italic);
    v("Underline", r.Underline), v("FixOrFit", r.FixOrFit), v("AsBK", r.AsBK);
    v("TileStyle", r.TileStyle), v("POffX", r.POffX), v("POffY", r.POffY);
    v("Position", r.Position), v("PTop", r.PTop), v("PBottom", r.PBottom);
    v("PLeft", r.PLeft), v("PRight", r.PRight), v("Percentage", r.Percentage);
    v("OffX", r.OffX), v("OffY", r.OffY), v("Top", r.Top), v("Bottom", r.Bottom);
    v("Left", r.Left), v("Right", r.Right), v("Units", r.Units), v("EffectOp", r.EffectOp);
    v("Rotation", r.Rotation), v("Shadow", r.Shadow), v("SWOpacity", r.SWOpacity);
    v("SWAngle", r.SWAngle), v("SWDistance", r.SWDistance), v("SWColor", r.SWColor);
    v("PageRGSel", r.PageRGSel), v("PageOnSel", r.PageOnSel), v("PageNum", r.PageNum);
    v("AppLink", r.AppLink), v("LinkSel", r.LinkSel), v("LinkWeb", r.LinkWeb);
    v("LinkPage", r.LinkPage), v("LinkPageCBSel", r.LinkPageCBSel);
    // LinkPDFPath goes through the visitor's path() member rather than its call operator, so every
    // visitor must provide path(). The same holds in visitLink and for ImgPath and Path.
    v.path("LinkPDFPath", r.LinkPDFPath), v("LinkOtherPage", r.LinkOtherPage);
    v("LinkBorder", r.LinkBorder), v("FormatDate", r.FormatDate), v("FormatTime", r.FormatTime);
    v("UseDate", r.UseDate), v("DateFormat", r.DateFormat), v("strDateFormat", r.strDateFormat);
    v("UseTime", r.UseTime), v("TimeFormat", r.TimeFormat), v("strTimeFormat", r.strTimeFormat);
}

template <typename V>
void visitDateTime(SDateTimeWM& r, V& v) {
    // The placement and page-selection fields here run in the same order as visitPlacement
    // followed by visitPageSelection. A change to those helpers does not reach this record.
    v("Name", r.Name), v("Format", r.Format), v("Text", r.Text), v("PX", r.PX), v("PY", r.PY);
    v("X", r.X), v("Y", r.Y), v("Font", r.Font), v("CharSize", r.CharSize);
    v("CharClr", r.CharClr), v("Position", r.Position), v("PTop", r.PTop);
    v("PBottom", r.PBottom), v("PLeft", r.PLeft), v("PRight", r.PRight);
    v("Percentage", r.Percentage), v("Top", r.Top), v("Bottom", r.Bottom), v("Left", r.Left);
    v("Right", r.Right), v("Units", r.Units), v("PageRGSel", r.PageRGSel);
    v("PageOnSel", r.PageOnSel), v("PageNum", r.PageNum), v("PageBorder", r.PageBorder);
    v("PageBorderClr", r.PageBorderClr), v("PageFill", r.PageFill);
    v("PageFillColor", r.PageFillColor), v("PageLineTK", r.PageLineTK);
    v("PageLineStyle", r.PageLineStyle);
}

// Link fields shared by the image and shape records.
template <typename R, typename V>
void visitLink(R& r, V& v) {
    // These same eight keys, in the same order, close visitText, which lists them inline.
    v("AppLink", r.AppLink), v("LinkSel", r.LinkSel), v("LinkWeb", r.LinkWeb);
    v("LinkPage", r.LinkPage), v("LinkPageCBSel", r.LinkPageCBSel);
    v.path("LinkPDFPath", r.LinkPDFPath), v("LinkOtherPage", r.LinkOtherPage);
    v("LinkBorder", r.LinkBorder);
}

// Position, margins, units: the same run of fields in four of the records.
template <typename R, typename V>
void visitPlacement(R& r, V& v) {
    v("Position", r.Position), v("PTop", r.PTop), v("PBottom", r.PBottom);
    v("PLeft", r.PLeft), v("PRight", r.PRight), v("Percentage", r.Percentage);
    v("Top", r.Top), v("Bottom", r.Bottom), v("Left", r.Left), v("Right", r.Right);
    v("Units", r.Units);
}

template <typename R, typename V>
void visitPageSelection(R& r, V& v) {
    v("PageRGSel", r.PageRGSel), v("PageOnSel", r.PageOnSel), v("PageNum", r.PageNum);
}

template <typename V>
void visitImage(SImageWM& r, V& v) {
    // Image puts placement right after the size and fit fields, before opacity and rotation;
    // visitShape puts it after them.
    v("Name", r.Name), v.path("ImgPath", r.ImgPath), v("PWidth", r.PWidth), v("PHeight", r.PHeight);
    v("Width", r.Width), v("Height", r.Height), v("Fit", r.Fit), v("Stretch", r.Stretch);
    visitPlacement(r, v);
    v("EffOpacity", r.EffOpacity), v("Rotation", r.Rotation), v("AsBK", r.AsBK);
    v("Transparent", r.Transparent), v("TSClr", r.TSClr);
    visitPageSelection(r, v);
    visitLink(r, v);
}

template <typename V>
void visitPdf(SPDFWM& r, V& v) {
    v("Name", r.Name), v.path("Path", r.Path);
    // Password and arrRange need the visitor's password() and pageList() members. Only this record
    // uses them, but every visitor type passed to visitPdf must still declare both.
    v.password("Password", r.Password);
    v("PageCount", r.PageCount);
    v.pageList("arrRange", r.arrRange);
    v("RangeSel", r.RangeSel), v("Range", r.Range), v("EffOpacity", r.EffOpacity);
    v("AsBK", r.AsBK), v("PWidth", r.PWidth), v("PHeight", r.PHeight), v("Width", r.Width);
    v("Height", r.Height), v("Fit", r.Fit), v("Stretch", r.Stretch);
    visitPlacement(r, v);
    visitPageSelection(r, v);
}

template <typename V>
void visitShape(SShapeWM& r, V& v) {
    v("Name", r.Name), v("Type", r.Type), v("PWidth", r.PWidth), v("PHeight", r.PHeight);
    v("Width", r.Width), v("Height", r.Height), v("Fit", r.Fit), v("Stretch", r.Stretch);
    v("EffOpacity", r.EffOpacity), v("Rotation", r.Rotation), v("AsBK", r.AsBK);
    visitPlacement(r, v);
    v("FillClr", r.FillClr), v("FillMode", r.FillMode), v("LineClr", r.LineClr);
    v("LineStyle", r.LineStyle), v("LineDashed", r.LineDashed), v("LineWeight", r.LineWeight);
    v("ArcRadius", r.ArcRadius);
    visitPageSelection(r, v);
    visitLink(r, v);
}

template <typename R, typename Visit>
void writeBlock(const R& record, const QString& section, IniFile& file, const char* prefix,
                Visit visit) {
    // The visit functions take the record by non-const reference so that one list also serves the
    // reader. The copy lets a const record pass through, and the writer only ever gets the copy.
    R copy = record;
    // A key is the prefix plus the suffix the visit function gives, so a text record's Name is
    // written under TextWMName.
    IniKeyWriter writer(file, section, QLatin1String(prefix));
    visit(copy, writer);
}

template <typename R, typename Visit>
void readBlock(R& record, const R& defaults, const QString& section, const IniFile& file,
               const char* prefix, Visit visit) {
    // Starting from the defaults leaves a field at its default when its key is missing. Filling a
    // local and assigning it at the end keeps this right even when record and defaults are the
    // same object.
    R result = defaults;
    IniKeyReader reader(file, section, QLatin1String(prefix));
    visit(result, reader);
    record = std::move(result);
}

template <typename R, typename Write>
bool writeToPath(const R& record, const QString& section, const QString& filePath, Write write) {
    IniFile file;
    // If the file cannot be loaded for update, this returns false before the record is visited.
    if (!file.loadForUpdate(filePath)) return false;
    write(record, section, file);
    // The result is the save's, so false also covers a file that loaded but could not be saved.
    return file.save();
}

template <typename R, typename Read>
void readFromPath(R& record, const R& defaults, const QString& section, const QString& filePath,
                  Read read) {
    // The IniFile is a temporary built from the path and lives until read returns. No load result
    // reaches the caller, since the readers return nothing.
    read(record, defaults, section, IniFile(filePath));
}

}  // namespace

void WriteTextWM(const STextWM& r, const QString& section, IniFile& file) {
    // The generic lambda stands in for the visit template, which cannot be passed without its type
    // arguments. writeBlock instantiates it with the record copy and an IniKeyWriter. These
    // prefixes are the same strings as ModelKind<R>::keyPrefix.
    writeBlock(r, section, file, "TextWM", [](auto& x, auto& v) { visitText(x, v); });
}
void WriteDateTimeWM(const SDateTimeWM& r, const QString& section, IniFile& file) {
    writeBlock(r, section, file, "DateTimeWM", [](auto& x, auto& v) { visitDateTime(x, v); });
}
void WriteImageWM(const SImageWM& r, const QString& section, IniFile& file) {
    writeBlock(r, section, file, "ImageWM", [](auto& x, auto& v) { visitImage(x, v); });
}
void WritePDFWM(const SPDFWM& r, const QString& section, IniFile& file) {
    writeBlock(r, section, file, "PDFWM", [](auto& x, auto& v) { visitPdf(x, v); });
}
void WriteShapeWM(const SShapeWM& r, const QString& section, IniFile& file) {
    writeBlock(r, section, file, "ShapeWM", [](auto& x, auto& v) { visitShape(x, v); });
}

void ReadTextWM(STextWM& r, const STextWM& d, const QString& section, const IniFile& file) {
    // The readers use the same prefixes and visit functions as the writers above. A prefix changed
    // on one side only would leave the reader finding no keys and taking every field from the
    // defaults.
    readBlock(r, d, section, file, "TextWM", [](auto& x, auto& v) { visitText(x, v); });
}
void ReadDateTimeWM(SDateTimeWM& r, const SDateTimeWM& d, const QString& section,
                    const IniFile& file) {
    readBlock(r, d, section, file, "DateTimeWM", [](auto& x, auto& v) { visitDateTime(x, v); });
}
void ReadImageWM(SImageWM& r, const SImageWM& d, const QString& section, const IniFile& file) {
    readBlock(r, d, section, file, "ImageWM", [](auto& x, auto& v) { visitImage(x, v); });
}
void ReadPDFWM(SPDFWM& r, const SPDFWM& d, const QString& section, const IniFile& file) {
    readBlock(r, d, section, file, "PDFWM", [](auto& x, auto& v) { visitPdf(x, v); });
}
void ReadShapeWM(SShapeWM& r, const SShapeWM& d, const QString& section, const IniFile& file) {
    readBlock(r, d, section, file, "ShapeWM", [](auto& x, auto& v) { visitShape(x, v); });
}

// The lambda names the IniFile overload explicitly, since the bare name WriteTextWM would be
// ambiguous between it and this path form.
bool WriteTextWM(const STextWM& r, const QString& section, const QString& filePath) {
    return writeToPath(r, section, filePath,
                       [](auto& x, auto& s, IniFile& f) { WriteTextWM(x, s, f); });
}
bool WriteDateTimeWM(const SDateTimeWM& r, const QString& section, const QString& filePath) {
    return writeToPath(r, section, filePath,
                       [](auto& x, auto& s, IniFile& f) { WriteDateTimeWM(x, s, f); });
}
bool WriteImageWM(const SImageWM& r, const QString& section, const QString& filePath) {
    return writeToPath(r, section, filePath,
                       [](auto& x, auto& s, IniFile& f) { WriteImageWM(x, s, f); });
}
bool WritePDFWM(const SPDFWM& r, const QString& section, const QString& filePath) {
    return writeToPath(r, section, filePath,
                       [](auto& x, auto& s, IniFile& f) { WritePDFWM(x, s, f); });
}
bool WriteShapeWM(const SShapeWM& r, const QString& section, const QString& filePath) {
    return writeToPath(r, section, filePath,
                       [](auto& x, auto& s, IniFile& f) { WriteShapeWM(x, s, f); });
}

// The readers are wrapped the same way: the lambda picks the IniFile overload, and readFromPath
// supplies the file.
void ReadTextWM(STextWM& r, const STextWM& d, const QString& section, const QString& filePath) {
    readFromPath(r, d, section, filePath,
                 [](auto& x, auto& dd, auto& s, const IniFile& f) { ReadTextWM(x, dd, s, f); });
}
void ReadDateTimeWM(SDateTimeWM& r, const SDateTimeWM& d, const QString& section,
                    const QString& filePath) {
    readFromPath(r, d, section, filePath,
                 [](auto& x, auto& dd, auto& s, const IniFile& f) { ReadDateTimeWM(x, dd, s, f); });
}
void ReadImageWM(SImageWM& r, const SImageWM& d, const QString& section, const QString& filePath) {
    readFromPath(r, d, section, filePath,
                 [](auto& x, auto& dd, auto& s, const IniFile& f) { ReadImageWM(x, dd, s, f); });
}
void ReadPDFWM(SPDFWM& r, const SPDFWM& d, const QString& section, const QString& filePath) {
    readFromPath(r, d, section, filePath,
                 [](auto& x, auto& dd, auto& s, const IniFile& f) { ReadPDFWM(x, dd, s, f); });
}
void ReadShapeWM(SShapeWM& r, const SShapeWM& d, const QString& section, const QString& filePath) {
    readFromPath(r, d, section, filePath,
                 [](auto& x, auto& dd, auto& s, const IniFile& f) { ReadShapeWM(x, dd, s, f); });
}

}  // namespace vellora
