#include "ParseCollection.h"

int CParseCollection::ParseSelectedCollection(IHTMLDocument2* /*doc*/)
{
    return 0;  // replaced by the selection reader
}
