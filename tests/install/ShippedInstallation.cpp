/*
 * SetUp lays the shipped files out before settings are loaded from them; Lines and Text read
 * installation files and mark any unreadable file as a non-fatal failure.
 */
#include "ShippedInstallation.h"

void ShippedInstallation::SetUp()
{
    BarFixture::SetUp();
    install.LayShipped();
    LoadSettings();
}

std::vector<std::string> ShippedInstallation::Lines(const std::string& relative) const
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadFileLines(install.File(relative), &lines)) << relative;
    return lines;
}

std::string ShippedInstallation::Text(const std::string& relative) const
{
    std::string text;
    EXPECT_TRUE(ReadFileBytes(install.File(relative), &text)) << relative;
    return text;
}
