// The kind of a collection of result items. The view modes of the bar use
// the same numbers.
#pragma once

enum eCollectionType {
    eVisualLinks = 0,  // links of the user's selection on a page
    eSearch = 1,       // results of a search-engine page
    eIndex = 2,        // a category of the Visual Index
    eHomepage = 3,     // the Homepage collection
    eSaved = 4,        // a collection loaded from a file
};
