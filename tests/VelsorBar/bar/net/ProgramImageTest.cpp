// The check a downloaded updater passes before it is started: only a whole
// i386 Windows program, never a library, a script, another machine's image
// or a header that points outside the file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "net/PeImageBytes.h"
#include "net/ProgramImage.h"
#include "system/TestFiles.h"

namespace {

// The i386 program image that every altered case below starts from.
std::string Program()
{
    return PeImageBytes(IMAGE_FILE_MACHINE_I386, kProgramCharacteristics);
}

std::string WithPeOffset(DWORD offset)
{
    std::string bytes = Program();
    // Offset 0x3C of the DOS header holds e_lfanew, where the PE header is looked for; the cases
    // point it past the end, near 0xFFFFFFFF so that adding a header size would wrap, at the last
    // four bytes, and back at offset 0.
    PutDword(bytes, 0x3C, offset);
    return bytes;
}

std::string WithByte(size_t offset, char value)
{
    std::string bytes = Program();
    // Replacing one byte keeps the length: the cases hit offset 0, the M of MZ, and 0x80 and 0x82,
    // the PE signature and its zero bytes.
    bytes[offset] = value;
    return bytes;
}

}  // namespace

TEST(ProgramImage, OnlyAWholeI386ProgramPasses)
{
    // The cases cut or extend this image; "file header cut short" keeps 0x80 + 4 + 10 bytes, that
    // is, the signature and ten of the file header's 20.
    const std::string program = Program();
    const struct {
        const char* name;
        std::string bytes;
        bool program;
    } cases[] = {
        { "i386 executable image", program, true },
        { "console program flags only", PeImageBytes(IMAGE_FILE_MACHINE_I386, IMAGE_FILE_EXECUTABLE_IMAGE), true },
        { "with bytes after the headers", program + std::string(70000, '\x90'), true },
        { "DLL", PeImageBytes(IMAGE_FILE_MACHINE_I386, kProgramCharacteristics | IMAGE_FILE_DLL), false },
        { "not an executable image", PeImageBytes(IMAGE_FILE_MACHINE_I386, IMAGE_FILE_32BIT_MACHINE), false },
        { "x64 machine", PeImageBytes(IMAGE_FILE_MACHINE_AMD64, kProgramCharacteristics), false },
        { "no machine", PeImageBytes(0, kProgramCharacteristics), false },
        { "shell script", "#!/bin/sh\nexit 0\n", false },
        { "empty", "", false },
        { "MZ alone", "MZ", false },
        { "lower-case mz", WithByte(0, 'm'), false },
        { "ZM", std::string("ZM") + program.substr(2), false },
        { "NE signature", WithByte(0x80, 'N'), false },
        { "PE without its zeros", WithByte(0x82, 'x'), false },
        { "e_lfanew past the end", WithPeOffset(static_cast<DWORD>(program.size()) + 16), false },
        { "e_lfanew far away", WithPeOffset(0xFFFFFFF0u), false },
        { "file header cut short", program.substr(0, 0x80 + 4 + 10), false },
        { "e_lfanew at the last bytes", WithPeOffset(static_cast<DWORD>(program.size()) - 4), false },
        { "e_lfanew at the DOS header", WithPeOffset(0), false },
    };
    TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is written under the updater's own name, vlxupd.exe, in one temporary folder.
        const std::string path = folder.File("vlxupd.exe");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        EXPECT_EQ(c.program, IsWindowsProgram(path.c_str()));
    }
    // A missing file and a NULL path both give false.
    EXPECT_FALSE(IsWindowsProgram(folder.File("missing.exe").c_str()));
    EXPECT_FALSE(IsWindowsProgram(NULL));
}

// A program the test build made itself passes as well.
TEST(ProgramImage, ABuiltProgramPasses)
{
    // Programs linked by the test build itself, not made by PeImageBytes, must pass too.
    EXPECT_TRUE(IsWindowsProgram(BinPath("velsor_fake_updater.exe").c_str()));
    EXPECT_TRUE(IsWindowsProgram(BinPath("velsor_mutex_holder.exe").c_str()));
}
