/*
 * Removes selected watermarks from pages. Each page's content streams are joined and scanned for
 * marked-content sequences whose artifact property list names a watermark; those the selection
 * takes are cut out, along with the q/Q wrappers stamping put around content and layers once
 * nothing marked is left inside them. Cut streams are replaced by new ones, and resource names
 * used only by removed drawing are taken off the page. Links whose annotation name comes from a
 * watermark are dropped as well. Counts of removed and remaining marks are summed over the given
 * pages, and the watermark groups go only when something was removed and nothing marked remains.
 */
#include "watermark_removal.h"

#include "content_tokens.h"
#include "watermark_groups.h"
#include "watermark_mark.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace vellora {

namespace {

using Handle = QPDFObjectHandle;
using Range = std::pair<size_t, size_t>;  // [first, second) of the joined content

// Watermark sequences or links taken off, and marked ones left in place.
struct Marks {
    int removed = 0;
    int remaining = 0;
};

// The page's content streams joined as readers join them, with where each one lies.
struct JoinedContent {
    std::vector<Handle> streams;
    std::vector<Range> spans;
    std::string data;
};

// Appends each stream's decoded data and then a newline, so tokens of neighbouring streams never
// run together; spans leave that newline out. Streams of 10 and 5 bytes give spans [0,10) and
// [11,16) in 17 bytes. Array items that are not streams are skipped.
std::optional<JoinedContent> joinedContent(Handle page) {
    JoinedContent joined;
    Handle contents = page.getKey("/Contents");
    if (contents.isStream()) {
        joined.streams.push_back(contents);
    } else if (contents.isArray()) {
        for (Handle item : contents.aitems()) {
            if (item.isStream()) joined.streams.push_back(item);
        }
    }
    for (Handle& stream : joined.streams) {
        std::shared_ptr<Buffer> data;
        try {
            // Any stream that cannot be decoded ends the join, and the page is left alone.
            data = stream.getStreamData(qpdf_dl_generalized);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        const size_t start = joined.data.size();
        joined.data.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        joined.spans.emplace_back(start, joined.data.size());
        joined.data += '\n';
    }
    return joined;
}

bool isOperatorToken(const ContentToken& t) {
    return t.type == QPDFTokenizer::tt_word;
}

// What a pass over the tokens finds to take off.
class ContentScan {
  public:
    ContentScan(const std::string& data, const WatermarkSelection& selection)
        : m_data(data), m_tokens(contentTokens(data)), m_selection(selection) {}

    Marks scan() {
        size_t operands = 0;  // index of the first operand of the next operator
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            const ContentToken& t = m_tokens[i];
            if (!isOperatorToken(t)) continue;
            if (t.value == "BDC" || t.value == "BMC") {
                begin(operands, i);
            } else if (t.value == "EMC") {
                end(i);
            } else if (t.value == "MP" && operands + 1 == i) {
                wrapperPoint(operands, i);
            }
            // Every operator, whatever it is, ends the run of operands before it.
            operands = i + 1;
        }
        return m_marks;
    }

    // Wrappers go once nothing marked is left inside them: the content's when the page holds
    // no mark any more, a layer's when all it held is gone.
    void takeOffEmptyWrappers() {
        // Content wrappers go only when this page held marks and none of them is left.
        if (m_marks.remaining == 0 && m_marks.removed > 0) {
            for (const Range& r : m_contentWrappers) m_removed.push_back(r);
        }
        // Layers never lie inside each other, so what one layer's wrappers add does not change
        // whether another is empty: the ranges are worked out once.
        const std::vector<Range> removed = removedRanges();
        std::optional<Range> opening;
        // Pairs each closing layer point with the latest opening one and takes off everything from
        // the opening q to the closing Q when only placement remains between them; otherwise
        // nothing is taken.
        for (const auto& [range, isOpening] : m_layerWrappers) {
            if (isOpening) {
                opening = range;
            } else if (opening && onlyPlacementBetween(opening->second, range.first, removed)) {
                m_removed.emplace_back(opening->first, range.second);
                opening.reset();
            }
        }
    }

    // The ranges to take off, in order and apart.
    std::vector<Range> removedRanges() const {
        // Sorted by start, then overlapping or touching ranges are joined: [5,10), [8,20) and
        // [20,25) become [5,25). within relies on this order.
        std::vector<Range> ranges = m_removed;
        std::sort(ranges.begin(), ranges.end());
        std::vector<Range> merged;
        for (const Range& r : ranges) {
            if (!merged.empty() && r.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, r.second);
            } else {
                merged.push_back(r);
            }
        }
        return merged;
    }

    // Names the removed drawing used that nothing left uses: the resources to take off.
    std::set<std::string> namesOnlyRemovedUse(const std::vector<Range>& removed) const {
        // Every name token counts, operand or not; a name with any occurrence outside the removed
        // ranges is kept.
        std::set<std::string> inRemoved;
        std::set<std::string> inKept;
        for (const ContentToken& t : m_tokens) {
            if (t.type != QPDFTokenizer::tt_name) continue;
            (within(removed, t.start) ? inRemoved : inKept).insert(t.value);
        }
        std::set<std::string> names;
        for (const std::string& name : inRemoved) {
            if (inKept.count(name) == 0) names.insert(name);
        }
        return names;
    }

  private:
    struct Open {
        size_t start = 0;
        bool taken = false;  // a watermark sequence being taken off
        bool marked = false;
    };

    static bool within(const std::vector<Range>& ranges, size_t at) {
        // SIZE_MAX as the second value places ranges starting exactly at `at` before the key, so
        // prev(it) is the last range starting at or before `at`.
        auto it = std::upper_bound(ranges.begin(), ranges.end(), Range{at, SIZE_MAX});
        return it != ranges.begin() && at < std::prev(it)->second;
    }

    bool insideTaken() const {
        return std::any_of(m_open.begin(), m_open.end(), [](const Open& o) { return o.taken; });
    }

    void begin(size_t operands, size_t op) {
        // A BMC, or a BDC without operands, starts at the operator itself.
        Open open{m_tokens[op].start, false, false};
        // Only a BDC whose tag is /Artifact and that has a property list is examined; the tokens
        // between the tag and BDC are parsed again as one object.
        if (operands < op && m_tokens[operands].value == "/Artifact" &&
            m_tokens[op].value == "BDC" && operands + 1 < op) {
            const size_t from = m_tokens[operands + 1].start;
            const std::string text = m_data.substr(from, m_tokens[op - 1].end - from);
            // kMarkNameKey + 1 skips the slash, so a plain text search rules out most lists before
            // any parsing.
            if (text.find(kMarkNameKey + 1) != std::string::npos) {
                std::optional<std::string> name;
                try {
                    // A property list that fails to parse leaves the sequence unmarked.
                    name = markedWatermarkName(Handle::parse(text));
                } catch (const std::exception&) {
                }
                if (name) {
                    open.marked = true;
                    open.taken = m_selection.takes(*name);
                }
            }
        }
        // The start moves back to the first operand, so a removed range takes the tag and property
        // list with BDC.
        if (operands < op) open.start = m_tokens[operands].start;
        m_open.push_back(open);
    }

    void end(size_t op) {
        if (m_open.empty()) return;  // unbalanced: left as it is
        const Open open = m_open.back();
        m_open.pop_back();
        // Sequences nested inside one being taken off are neither counted nor recorded, since the
        // outer range covers them; unmarked sequences count for nothing.
        if (!open.marked || insideTaken()) return;
        if (open.taken) {
            // The range runs from the /Artifact tag through EMC.
            m_removed.emplace_back(open.start, m_tokens[op].end);
            ++m_marks.removed;
        } else {
            ++m_marks.remaining;
        }
    }

    // "q /Tag MP" opens a wrapper, "/Tag MP Q" closes one.
    void wrapperPoint(size_t tag, size_t op) {
        const std::string& name = m_tokens[tag].value;
        const bool content = name == kContentWrapperTag;
        if (!content && name != kLayerWrapperTag) return;
        std::optional<std::pair<Range, bool>> found;
        // Opening form: from q through MP. Closing form: from the tag through Q. A point with
        // neither neighbour is ignored.
        if (tag > 0 && m_tokens[tag - 1].isOperator("q")) {
            found = {{m_tokens[tag - 1].start, m_tokens[op].end}, true};
        } else if (op + 1 < m_tokens.size() && m_tokens[op + 1].isOperator("Q")) {
            found = {{m_tokens[tag].start, m_tokens[op + 1].end}, false};
        }
        if (!found) return;
        if (content) {
            m_contentWrappers.push_back(found->first);
        } else {
            m_layerWrappers.push_back(*found);
        }
    }

    // Whether what lies between `from` and `to`, other than what is taken off, only places
    // drawing (numbers and cm): what a layer holds when its drawing is gone.
    bool onlyPlacementBetween(size_t from, size_t to, const std::vector<Range>& removed) const {
        // Tokens are in order of start, so this finds the first token starting at or after `from`;
        // tokens ending after `to` stop the check.
        auto first =
            std::lower_bound(m_tokens.begin(), m_tokens.end(), from,
                             [](const ContentToken& t, size_t at) { return t.start < at; });
        for (auto it = first; it != m_tokens.end() && it->end <= to; ++it) {
            const ContentToken& t = *it;
            if (within(removed, t.start)) continue;
            const bool placement = t.type == QPDFTokenizer::tt_integer ||
                                   t.type == QPDFTokenizer::tt_real || t.isOperator("cm");
            if (!placement) return false;
        }
        return true;
    }

    const std::string& m_data;
    std::vector<ContentToken> m_tokens;
    const WatermarkSelection& m_selection;
    std::vector<Open> m_open;
    std::vector<Range> m_removed;
    std::vector<Range> m_contentWrappers;
    std::vector<std::pair<Range, bool>> m_layerWrappers;  // range, opening
    Marks m_marks;
};

// Bytes PDF counts as whitespace; a rewritten stream holding nothing else is dropped.
bool onlyWhitespace(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    });
}

// The page's content without the removed ranges: streams untouched where nothing was taken out
// of them, new ones where something was, none where nothing is left.
void rewriteContents(QPDF& pdf, Handle page, const JoinedContent& joined,
                     const std::vector<Range>& removed) {
    std::vector<Handle> kept;
    for (size_t i = 0; i < joined.streams.size(); ++i) {
        const auto [begin, end] = joined.spans[i];
        std::string left;
        bool changed = false;
        // Copies this stream's span minus the overlapping removed ranges: span [0,100) with
        // [40,60) removed keeps bytes 0 to 40 and 60 to 100. A range reaching into the next stream
        // is clipped here and cuts that stream's head on its own turn.
        size_t at = begin;
        for (const Range& r : removed) {
            if (r.second <= at || r.first >= end) continue;
            changed = true;
            if (r.first > at) left.append(joined.data, at, r.first - at);
            at = std::max(at, std::min(r.second, end));
        }
        if (!changed) {
            kept.push_back(joined.streams[i]);
            continue;
        }
        if (at < end) left.append(joined.data, at, end - at);
        // New streams hold the data without a filter.
        if (!onlyWhitespace(left)) kept.push_back(Handle::newStream(&pdf, left));
    }
    if (kept.empty()) {
        page.removeKey("/Contents");
    } else {
        // A single stream is stored on its own, several as an array.
        page.replaceKey("/Contents", kept.size() == 1 ? kept.front() : Handle::newArray(kept));
    }
}

void removeResources(Handle page, const std::set<std::string>& names) {
    if (names.empty()) return;
    QPDFPageObjectHelper helper(page);
    // Read with inheritance but not copied, only to see whether any category holds one of the
    // names.
    Handle resources = helper.getAttribute("/Resources", false);
    if (!resources.isDictionary()) return;
    for (const char* category : {"/Font", "/XObject", "/ExtGState", "/Properties"}) {
        Handle group = resources.getKey(category);
        if (!group.isDictionary()) continue;
        const bool named = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return group.hasKey(n); });
        if (!named) continue;
        // Other pages may share these dictionaries: this page gets its own.
        resources = helper.getAttribute("/Resources", true);
        group = resources.getKey(category).shallowCopy();
        // The names include tags and other operands that are no resources; only keys present in
        // this category change anything.
        for (const std::string& n : names) group.removeKey(n);
        if (group.getKeys().empty()) {
            resources.removeKey(category);
        } else {
            resources.replaceKey(category, group);
        }
    }
}

Marks removeFromContent(QPDF& pdf, Handle page, const WatermarkSelection& selection) {
    std::optional<JoinedContent> joined = joinedContent(page);
    // One remaining mark, so the watermark groups are kept.
    if (!joined) return {0, 1};  // unreadable: whatever it holds stays, groups too
    // Without the watermark key's text anywhere, nothing is scanned or rewritten.
    if (joined->data.find(kMarkNameKey + 1) == std::string::npos) return {};
    ContentScan scan(joined->data, selection);
    const Marks marks = scan.scan();
    // Nothing taken: content stays untouched, but the remaining count still reaches the total.
    if (marks.removed == 0) return marks;
    scan.takeOffEmptyWrappers();
    const std::vector<Range> removed = scan.removedRanges();
    rewriteContents(pdf, page, *joined, removed);
    removeResources(page, scan.namesOnlyRemovedUse(removed));
    return marks;
}

Marks removeLinks(Handle page, const WatermarkSelection& selection) {
    Marks marks;
    Handle annotations = page.getKey("/Annots");
    if (!annotations.isArray()) return marks;
    Handle kept = Handle::newArray();
    for (Handle annotation : annotations.aitems()) {
        Handle name = annotation.isDictionary() ? annotation.getKey("/NM") : Handle::newNull();
        const std::optional<std::string> watermark =
            name.isString() ? watermarkOfAnnotationName(name.getUTF8Value()) : std::nullopt;
        // A marked annotation the selection does not take counts as remaining; unmarked
        // annotations are kept without being counted.
        if (watermark && selection.takes(*watermark)) {
            ++marks.removed;
        } else {
            if (watermark) ++marks.remaining;
            kept.appendItem(annotation);
        }
    }
    if (marks.removed == 0) return marks;
    // A new array: one that other pages share stays as it is.
    if (kept.getArrayNItems() == 0) {
        page.removeKey("/Annots");
    } else {
        page.replaceKey("/Annots", kept);
    }
    return marks;
}

}  // namespace

int removeWatermarks(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages,
                     const WatermarkSelection& selection) {
    Marks total;
    for (Handle page : pages) {
        // Content first, then links, for each page; both sets of counts are added up.
        for (const Marks& m :
             {removeFromContent(pdf, page, selection), removeLinks(page, selection)}) {
            total.removed += m.removed;
            total.remaining += m.remaining;
        }
    }
    // Only the pages passed in are counted, so groups go when none of those keeps a mark.
    if (total.remaining == 0 && total.removed > 0) removeWatermarkGroups(pdf);
    return total.removed;
}

}  // namespace vellora
