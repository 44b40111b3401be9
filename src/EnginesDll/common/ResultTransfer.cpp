/*
 * Builds one item per result index from the named tables and appends each to the list in index
 * order.
 */
#include "ResultTransfer.h"

#include "ObjectURL.h"
#include "ObjectsList.h"
#include "CResultTable.h"

namespace {

CString EntryOf(const CResultTable* table, int i)
{
    // A field without a table gets an empty text.
    return table ? table->Get(i) : CString();
}

}  // namespace

int TransferResults(CObjectsList& list, const CResultFields& fields, int count)
{
    // A count above the table size is cut to it; a count of 0 or below appends nothing.
    if (count > CResultTable::Size)
        count = CResultTable::Size;
    int made = 0;
    for (int k = 0; k < count; ++k) {
        CObjectURL* item = new CObjectURL(EntryOf(fields.link, k), EntryOf(fields.headerTitle, k),
                                          EntryOf(fields.url, k), EntryOf(fields.description, k),
                                          EntryOf(fields.numTitle, k));
        list.AddTail(item);
        ++made;
    }
    return made;
}
