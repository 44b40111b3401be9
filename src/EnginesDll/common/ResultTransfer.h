// Moves a parser's result tables into the collection's result list: one
// item per completed result, in table order (page order), at most 100.
#pragma once

class CObjectsList;
class CResultTable;

// The tables that feed each field of an item. Parsers that keep link and
// address in one table name it twice; a field without a table stays empty.
struct CResultFields {
    const CResultTable* link;
    const CResultTable* url;
    const CResultTable* headerTitle;
    const CResultTable* description;
    const CResultTable* numTitle;
};

// Appends results 0 to count-1 (count limited to 0..100); returns the
// number of items appended.
int TransferResults(CObjectsList& list, const CResultFields& fields, int count);
