/*
 * Walks the result list once, keeping a set of identities, and removes every later item whose
 * identity was seen before.
 */
#include "RepeatedItems.h"

#include <string>
#include <unordered_set>

#include "ObjectURL.h"
#include "ObjectsList.h"

namespace {

// Link, title and description, apart: no text holds a NUL.
std::string Identity(const CObjectURL& item)
{
    // The identity is built from a copy of the item, so the item in the list is not touched.
    CObjectURL shown(item);
    return std::string(shown.GetLink().Text()) + '\0' + shown.GetHeaderTitle().Text() + '\0' +
           shown.GetDescription().Text();
}

}  // namespace

void DropRepeatedItems(CObjectsList& list)
{
    std::unordered_set<std::string> seen;
    CMemberURL* node = list.GetFirst();
    while (node) {
        // The successor is taken before any Remove, so removing a node does not end the walk.
        CMemberURL* next = list.GetNext(node);
        const CObjectURL* item = static_cast<const CObjectURL*>(list.GetAt(node));
        // insert returns false in .second when the identity was already in the set.
        if (item && !seen.insert(Identity(*item)).second)
            list.Remove(node);
        node = next;
    }
}
