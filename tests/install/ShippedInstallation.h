// The installation as it ships, in a folder of the test's own: every file
// the build lays out in dist/ (installation.txt), with the product key naming
// the folder and settings read from it. Only "Velsor.ini" stays the
// fixture's, so that no server but a refusing loopback port is ever named.
// A bar made here comes from VelsorBar.dll's class factory.
#pragma once

#include <string>
#include <vector>

#include "host/BarFixture.h"

class ShippedInstallation : public BarFixture {
protected:
    void SetUp() override;

    // The lines of a file of the installation.
    std::vector<std::string> Lines(const std::string& relative) const;
    // The whole text of a file of the installation.
    std::string Text(const std::string& relative) const;
};
