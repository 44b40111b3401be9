// Export/import switch of the class library. VelsorBar.dll itself is built
// with VELSORBAR_BUILD; plug-ins and tests import the same classes.
#pragma once

#ifdef VELSORBAR_BUILD
#define VELSOR_API __declspec(dllexport)
#else
#define VELSOR_API __declspec(dllimport)
#endif
