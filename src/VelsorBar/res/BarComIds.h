// Resource ids of the bar's COM resources. Registration names the icons by
// these numbers in the browser button's "HotIcon" and "Icon" values.
#pragma once

#define IDI_BAR_BUTTON_HOT 156
#define IDI_BAR_BUTTON 157
