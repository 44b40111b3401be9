// The module-wide count that DllCanUnloadNow reads: live class factories,
// bar objects not yet freed (a bar whose window is gone may still be
// referenced), and anything else that must keep the module loaded while it
// runs (a worker thread, a mail thread).
#pragma once

#include "kit/RefCount.h"

extern RefCount ServerObjectCount;
