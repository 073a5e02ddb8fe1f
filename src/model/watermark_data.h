#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <variant>

#include "model/carried_list_parts.h"
#include "model/watermark_kind.h"
#include "model/watermark_records.h"

namespace vellora {

// One entry of the watermark list: its kind, tick mark, name, thumbnail and the settings record
// of its kind. The kind follows from the record it holds, so the two never disagree.
class CWatermarkData {
  public:
    // The kind code of the record (`WMType`): -1 with none.
    int WMType() const { return int(record.index()) - 1; }
    // The kind word (`WMstrType`); empty with no record.
    QString WMstrType() const { return watermarkKindWord(WMType()); }

    // Replaces the record with a new one of the kind (-1: the current kind) holding the new
    // values. A kind outside 0..4 creates nothing and changes nothing.
    void SetType(int kind);

    // Take-over after an editor returns: the entry gets a copy of the editor's record, and its
    // Name as WMName.
    template <typename R>
    void takeOver(const R& edited) {
        record.emplace<R>(edited);
        WMName = edited.Name;
    }
    void SetText(const STextWM& edited) { takeOver(edited); }
    void SetDateTime(const SDateTimeWM& edited) { takeOver(edited); }
    void SetImage(const SImageWM& edited) { takeOver(edited); }
    void SetPDF(const SPDFWM& edited) { takeOver(edited); }
    void SetShape(const SShapeWM& edited) { takeOver(edited); }

    // The record when it is of type R, else null.
    template <typename R>
    R* recordIf() {
        return std::get_if<R>(&record);
    }
    template <typename R>
    const R* recordIf() const {
        return std::get_if<R>(&record);
    }
    STextWM* pText() { return recordIf<STextWM>(); }
    const STextWM* pText() const { return recordIf<STextWM>(); }
    SDateTimeWM* pDateTime() { return recordIf<SDateTimeWM>(); }
    const SDateTimeWM* pDateTime() const { return recordIf<SDateTimeWM>(); }
    SImageWM* pImage() { return recordIf<SImageWM>(); }
    const SImageWM* pImage() const { return recordIf<SImageWM>(); }
    SPDFWM* pPDF() { return recordIf<SPDFWM>(); }
    const SPDFWM* pPDF() const { return recordIf<SPDFWM>(); }
    SShapeWM* pShape() { return recordIf<SShapeWM>(); }
    const SShapeWM* pShape() const { return recordIf<SShapeWM>(); }

    // Name of the present settings record (empty when none).
    QString recordName() const;
    // Sets WMName and the record's Name together.
    void setName(const QString& name);

    int WMOnCheck = 0;
    QString WMName;
    QString WMThumPath;
    int ThumbIndex = -1;  // the key of its picture in the pane's image list; never stored
    // Lines of the entry's section whose keys this version does not know, written back after
    // its own keys.
    QStringList unknownKeyLines;

    WatermarkRecord record;
};

// The application's ordered watermark list, with what its file held that this version does not
// understand.
class CWatermarkList : public QList<CWatermarkData> {
  public:
    using QList<CWatermarkData>::QList;
    CWatermarkList() = default;
    CWatermarkList(const QList<CWatermarkData>& entries) : QList<CWatermarkData>(entries) {}
    CWatermarkList(QList<CWatermarkData>&& entries) : QList<CWatermarkData>(std::move(entries)) {}

    CarriedListParts carried;
};

// Index of the entry whose WMName equals name without regard to case, or -1.
int findByName(const CWatermarkList& list, const QString& name);

// Ticks the entries of those names and unticks every other; false, with `error` naming the first
// name no entry carries (the list is then left as it was).
bool tickOnlyNamed(CWatermarkList& list, const QStringList& names, QString& error);

// name, or name followed by "(1)", "(2)", ... : the first that no entry of the list carries
// (compared without regard to case). A name carried by the entry at ownIndex (the one being
// edited) counts as free. A numbered name is cut before its "(n)" so that it stays within the
// 259 characters a list file gives back.
QString uniqueWatermarkName(const CWatermarkList& list, const QString& name, int ownIndex = -1);

// The names of a list and of the entries about to join it, for naming many new entries: each
// name costs a few hash look-ups instead of a walk over the list per candidate.
class WatermarkNames {
  public:
    // The names of every entry but the one at skipIndex (the entry being renamed, or -1).
    explicit WatermarkNames(const CWatermarkList& list, int skipIndex = -1);
    // What uniqueWatermarkName gives against the list and every name taken here so far; the
    // result counts as taken from now on.
    QString takeUnique(const QString& name);

  private:
    QSet<QString> m_taken;             // case-folded
    QHash<QString, int> m_nextSuffix;  // case-folded name -> first "(n)" not yet seen taken
};

}  // namespace vellora
