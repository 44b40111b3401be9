// Export switch of the classes compiled into each engine plug-in.
#pragma once

#ifdef VELSOR_PLUGIN_BUILD
#define VELSOR_PLUGIN_API __declspec(dllexport)
#else
#define VELSOR_PLUGIN_API
#endif
