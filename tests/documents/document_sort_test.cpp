/*
 * Tests the order DocumentList::sort gives each column, and which records appendNewDocuments
 * takes. Every column case starts from the same six records on a fresh list, sorts ascending, then
 * descending, and requires the descending order to be the exact reverse. The Information column
 * gets its own test because records whose notes have the same length keep their list order in both
 * directions, so that order is not a reversal. appendNewDocuments is checked directly on a plain
 * record list that already holds one document.
 */
#include "documents/document_sort.h"

#include "documents/document_list.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace vellora;

namespace {

// The path is folder + "/" + name, and the lock flag is 0 only when the password equals
// kLockedPasswordMarker; any other password, the empty one included, gives 1.
CPDFDocmentsData document(const char* name, const char* folder, quint64 size, int pages,
                          const char* password, const char* note) {
    CPDFDocmentsData d;
    d.FileName = QString::fromUtf8(name);
    d.FilePath = QString::fromUtf8(folder) + QLatin1Char('/') + d.FileName;
    d.FileSize = size;
    d.FilePageCount = pages;
    d.FilePassword = QString::fromUtf8(password);
    d.FileIsLock = d.FilePassword == kLockedPasswordMarker ? 0 : 1;
    d.FileNote = QString::fromUtf8(note);
    return d;
}

QStringList names(const CPDFDocmentsList& list) {
    QStringList n;
    for (const CPDFDocmentsData& d : list) n << d.FileName;
    return n;
}

// Six documents chosen so that every column orders them differently.
CPDFDocmentsList sample() {
    return {
        document("beta.pdf", "/z", 5000000000ULL, 3, "", "101"),
        document("Alpha.pdf", "/y", 1024, -1, "Locked", ""),
        document("gamma.pdf", "/a", 10, 12, "secret", "Processed"),
        document("alpha.pdf", "/x", 2048, 1, "", "1"),
        document("delta.pdf", "/B", 4096, 7, "Locked", "x"),
        document("Epsilon.pdf", "/b", 512, 0, "pw", "no"),
    };
}

}  // namespace

TEST(DocumentSort, EachColumnHasItsOwnOrderAndDescendingReversesIt) {
    const struct {
        DocumentColumn column;
        QStringList ascending;
    } cases[] = {
        // Case-blind names; the two alphas are told apart by their path, case-blind too.
        {DocumentColumn::Name,
         {"alpha.pdf", "Alpha.pdf", "beta.pdf", "delta.pdf", "Epsilon.pdf", "gamma.pdf"}},
        // Case-sensitive paths: "/B" before "/a".
        {DocumentColumn::Path,
         {"delta.pdf", "gamma.pdf", "Epsilon.pdf", "alpha.pdf", "Alpha.pdf", "beta.pdf"}},
        // Sizes as unsigned 64-bit numbers, beyond 32 bits too.
        {DocumentColumn::Size,
         {"gamma.pdf", "Epsilon.pdf", "Alpha.pdf", "alpha.pdf", "delta.pdf", "beta.pdf"}},
        // Unknown (-1) lowest.
        {DocumentColumn::Pages,
         {"Alpha.pdf", "Epsilon.pdf", "alpha.pdf", "beta.pdf", "delta.pdf", "gamma.pdf"}},
        // Without a password, unlocked with one, locked; by name inside each group.
        {DocumentColumn::Password,
         {"alpha.pdf", "beta.pdf", "Epsilon.pdf", "gamma.pdf", "Alpha.pdf", "delta.pdf"}},
    };
    // Each case sorts a fresh list. Otherwise the order left by one column would be the starting
    // order for the next, and ties could pass by luck.
    for (const auto& c : cases) {
        // Tags each failure with the column's number, since the two name lists alone do not say
        // which column went wrong.
        SCOPED_TRACE(int(c.column));
        DocumentList list;
        list.append(sample());
        list.sort(c.column, true);
        EXPECT_EQ(names(list.records()), c.ascending);
        list.sort(c.column, false);
        QStringList descending = c.ascending;
        // Requiring the exact reverse means every tie must be broken by a rule that flips with the
        // direction, such as the path for equal names. Keeping the list order on ties would fail
        // this check.
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(names(list.records()), descending);
    }
}

TEST(DocumentSort, InformationSortsByTheLengthOfTheNoteAndKeepsEqualLengthsInPlace) {
    DocumentList list;
    list.append(sample());
    // Note lengths: Alpha "" 0, alpha "1" 1, delta "x" 1, Epsilon "no" 2, beta "101" 3, gamma
    // "Processed" 9. This is why "101" comes before "Processed" even though "1" < "P" in text
    // order.
    list.sort(DocumentColumn::Information, true);
    // "" < "1", "x" (list order kept) < "no" < "101" < "Processed": not the text order.
    EXPECT_EQ(names(list.records()), (QStringList{"Alpha.pdf", "alpha.pdf", "delta.pdf",
                                                  "Epsilon.pdf", "beta.pdf", "gamma.pdf"}));
    list.sort(DocumentColumn::Information, false);
    // alpha and delta both have notes of length 1, so they stay in their list order (alpha, then
    // delta) instead of swapping. This is the one place where descending is not the reverse of
    // ascending.
    EXPECT_EQ(names(list.records()), (QStringList{"gamma.pdf", "beta.pdf", "Epsilon.pdf",
                                                  "alpha.pdf", "delta.pdf", "Alpha.pdf"}));
}

TEST(AppendNewDocuments, OnlyDocumentsTheListDoesNotHoldEachOnceInOrder) {
    CPDFDocmentsList list{document("a.pdf", "/d", 1, 1, "", "")};
    const CPDFDocmentsList found{
        document("b.pdf", "/d", 1, 1, "", ""), document("a.pdf", "/d", 9, 9, "", "again"),
        document("a.pdf", "/e", 1, 1, "", ""), document("b.pdf", "/d", 1, 1, "", "twice"),
        document("A.pdf", "/d", 1, 1, "", "")};
    EXPECT_EQ(appendNewDocuments(list, found), 3);
    EXPECT_EQ(names(list), (QStringList{"a.pdf", "b.pdf", "a.pdf", "A.pdf"}));
    // The listed a.pdf keeps its empty note, so a duplicate never overwrites a record already
    // held.
    EXPECT_EQ(list[0].FileNote, QString());  // the listed record is kept as it was
    // list[1] is the first b.pdf found, not the later one noted "twice": when one call brings
    // duplicates, the first of them wins.
    EXPECT_EQ(list[1].FileNote, QString());
}
