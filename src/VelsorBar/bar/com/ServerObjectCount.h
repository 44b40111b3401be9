// The module-wide count that DllCanUnloadNow reads: live class factories,
// bar objects whose window still stands, and anything else that must keep
// the module loaded while it runs (a worker thread, a mail thread).
#pragma once

#include "kit/RefCount.h"

extern RefCount ServerObjectCount;
