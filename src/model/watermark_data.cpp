#include "model/watermark_data.h"

#include <algorithm>

#include "model/case_folding.h"
#include "model/ini_file.h"

namespace vellora {

void CWatermarkData::SetType(int kind) {
    if (kind == kNoKind) kind = WMType();
    if (isWatermarkKind(kind)) record = newWatermarkRecord(kind);
}

QString CWatermarkData::recordName() const {
    return std::visit(
        [](const auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>)
                return r.Name;
            else
                return QString();
        },
        record);
}

void CWatermarkData::setName(const QString& name) {
    WMName = name;
    std::visit(
        [&](auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>) r.Name = name;
        },
        record);
}

int findByName(const CWatermarkList& list, const QString& name) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].WMName.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool tickOnlyNamed(CWatermarkList& list, const QStringList& names, QString& error) {
    QList<int> ticked;
    for (const QString& name : names) {
        const int index = findByName(list, name);
        if (index < 0) {
            error = QStringLiteral("no watermark named '%1'").arg(name);
            return false;
        }
        ticked << index;
    }
    for (CWatermarkData& w : list) w.WMOnCheck = 0;
    for (int index : ticked) list[index].WMOnCheck = 1;
    return true;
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
