/*
 * Defines the module-wide count, which starts at zero so that an unused module may unload.
 */
#include "com/ServerObjectCount.h"

RefCount ServerObjectCount(0);
