// Items a page gives more than once. A result inside layout of the result
// containers' own tag, or read under two rules, would show as the same
// thumbnail twice; the list handed out keeps the first of identical items.
#pragma once

class CObjectsList;

// Removes every item whose link, header title and description (as the bar
// shows it) equal those of an earlier item; the order of the rest stays.
void DropRepeatedItems(CObjectsList& list);
