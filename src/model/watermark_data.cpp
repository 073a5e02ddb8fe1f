#include "model/watermark_data.h"

#include <algorithm>

#include "model/case_folding.h"
#include "model/ini_file.h"

namespace vellora {

namespace {

template <typename T>
std::unique_ptr<T> cloneRecord(const std::unique_ptr<T>& record) {
    return record ? std::make_unique<T>(*record) : nullptr;
}

template <typename T>
void takeOver(std::unique_ptr<T>& slot, const T& record) {
    if (slot)
        *slot = record;
    else
        slot = std::make_unique<T>(record);
}

}  // namespace

CWatermarkData::CWatermarkData(const CWatermarkData& other)
    : WMType(other.WMType),
      WMstrType(other.WMstrType),
      WMOnCheck(other.WMOnCheck),
      WMName(other.WMName),
      WMThumPath(other.WMThumPath),
      ThumbIndex(other.ThumbIndex),
      unknownKeyLines(other.unknownKeyLines),
      pText(cloneRecord(other.pText)),
      pDateTime(cloneRecord(other.pDateTime)),
      pImage(cloneRecord(other.pImage)),
      pPDF(cloneRecord(other.pPDF)),
      pShape(cloneRecord(other.pShape)) {}

CWatermarkData& CWatermarkData::operator=(const CWatermarkData& other) {
    if (this != &other) {
        CWatermarkData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Only the record of the entry's kind is kept, so a kind change never leaves a stale record.
void CWatermarkData::setKind(int kind) {
    WMType = kind;
    WMstrType = watermarkKindWord(kind);
    if (kind != kTextKind) pText.reset();
    if (kind != kDateTimeKind) pDateTime.reset();
    if (kind != kImageKind) pImage.reset();
    if (kind != kPdfKind) pPDF.reset();
    if (kind != kShapeKind) pShape.reset();
}

void CWatermarkData::SetType(int kind) {
    if (kind == kNoKind) kind = WMType;
    if (!isWatermarkKind(kind)) return;
    setKind(kind);
    switch (kind) {
        case kTextKind:
            pText = std::make_unique<STextWM>();
            break;
        case kDateTimeKind:
            pDateTime = std::make_unique<SDateTimeWM>();
            break;
        case kImageKind:
            pImage = std::make_unique<SImageWM>();
            break;
        case kPdfKind:
            pPDF = std::make_unique<SPDFWM>();
            break;
        case kShapeKind:
            pShape = std::make_unique<SShapeWM>();
            break;
    }
}

void CWatermarkData::SetText(const STextWM& record) {
    setKind(kTextKind);
    takeOver(pText, record);
    WMName = record.Name;
}

void CWatermarkData::SetDateTime(const SDateTimeWM& record) {
    setKind(kDateTimeKind);
    takeOver(pDateTime, record);
    WMName = record.Name;
}

void CWatermarkData::SetImage(const SImageWM& record) {
    setKind(kImageKind);
    takeOver(pImage, record);
    WMName = record.Name;
}

void CWatermarkData::SetPDF(const SPDFWM& record) {
    setKind(kPdfKind);
    takeOver(pPDF, record);
    WMName = record.Name;
}

void CWatermarkData::SetShape(const SShapeWM& record) {
    setKind(kShapeKind);
    takeOver(pShape, record);
    WMName = record.Name;
}

QString CWatermarkData::recordName() const {
    switch (WMType) {
        case kTextKind:
            return pText ? pText->Name : QString();
        case kDateTimeKind:
            return pDateTime ? pDateTime->Name : QString();
        case kImageKind:
            return pImage ? pImage->Name : QString();
        case kPdfKind:
            return pPDF ? pPDF->Name : QString();
        case kShapeKind:
            return pShape ? pShape->Name : QString();
        default:
            return QString();
    }
}

void CWatermarkData::setName(const QString& name) {
    WMName = name;
    if (pText) pText->Name = name;
    if (pDateTime) pDateTime->Name = name;
    if (pImage) pImage->Name = name;
    if (pPDF) pPDF->Name = name;
    if (pShape) pShape->Name = name;
}

int findByName(const CWatermarkList& list, const QString& name) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].WMName.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString uniqueWatermarkName(const CWatermarkList& list, const QString& name, int ownIndex) {
    return WatermarkNames(list, ownIndex).takeUnique(name);
}

WatermarkNames::WatermarkNames(const CWatermarkList& list, int skipIndex) {
    m_taken.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i != skipIndex) m_taken.insert(caseFolded(list[i].WMName));
    }
}

QString WatermarkNames::takeUnique(const QString& name) {
    const QString folded = caseFolded(name);
    if (!m_taken.contains(folded)) {
        m_taken.insert(folded);
        return name;
    }
    // Names are only ever added, so a suffix found taken once stays taken: the search for the
    // next "X(n)" goes on where the last one for X ended.
    int& next = m_nextSuffix[folded];
    for (int n = std::max(next, 1);; ++n) {
        // The whole name must come back from the file: a suffix that a read cuts off would make
        // the name collide again on the next load.
        const QString suffix = u'(' + QString::number(n) + u')';
        const QString candidate = name.left(IniFile::kMaxValueLength - suffix.size()) + suffix;
        const QString foldedCandidate = caseFolded(candidate);
        if (m_taken.contains(foldedCandidate)) continue;
        m_taken.insert(foldedCandidate);
        next = n + 1;
        return candidate;
    }
}

}  // namespace vellora
