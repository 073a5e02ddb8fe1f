#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "model/carried_list_parts.h"
#include "model/watermark_kind.h"
#include "model/watermark_records.h"

namespace vellora {

// One entry of the watermark list: its kind, tick mark, name, thumbnail and the settings record
// of its kind, which it owns (copies duplicate the record).
class CWatermarkData {
  public:
    CWatermarkData() = default;
    CWatermarkData(const CWatermarkData& other);
    CWatermarkData& operator=(const CWatermarkData& other);
    CWatermarkData(CWatermarkData&&) noexcept = default;
    CWatermarkData& operator=(CWatermarkData&&) noexcept = default;
    ~CWatermarkData() = default;

    // Creates a new record of the kind (-1: the current WMType) holding the new values and sets
    // WMType/WMstrType. A kind outside 0..4 creates nothing and changes nothing.
    void SetType(int kind);

    // Take-over after an editor returns: sets the kind, creates the record if missing, copies
    // the editor's record into it and its Name to WMName.
    void SetText(const STextWM& record);
    void SetDateTime(const SDateTimeWM& record);
    void SetImage(const SImageWM& record);
    void SetPDF(const SPDFWM& record);
    void SetShape(const SShapeWM& record);

    // Name of the present settings record (empty when none).
    QString recordName() const;
    // Sets WMName and the record's Name together.
    void setName(const QString& name);

    int WMType = -1;
    QString WMstrType;
    int WMOnCheck = 0;
    QString WMName;
    QString WMThumPath;
    int ThumbIndex = -1;  // the key of its picture in the pane's image list; never stored
    // Lines of the entry's section whose keys this version does not know, written back after
    // its own keys.
    QStringList unknownKeyLines;

    std::unique_ptr<STextWM> pText;
    std::unique_ptr<SDateTimeWM> pDateTime;
    std::unique_ptr<SImageWM> pImage;
    std::unique_ptr<SPDFWM> pPDF;
    std::unique_ptr<SShapeWM> pShape;

  private:
    void setKind(int kind);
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
