/*
 * Sets the thread's keyboard state for key tests, builds key messages and window descriptions, and
 * runs each band test around one bar whose creation must raise the server object count by one and
 * whose end must bring it back.
 */
#include "BandFixture.h"

void SetControlKey(bool down)
{
    SetControlState(down ? 0x80 : 0);
}

void SetControlState(BYTE state)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    // Only the control byte changes; the other keys keep their state on this thread.
    keys[VK_CONTROL] = state;
    SetKeyboardState(keys);
}

MSG KeyMessage(UINT message, WPARAM key)
{
    MSG msg = {};
    msg.message = message;
    msg.wParam = key;
    return msg;
}

std::string WindowShape(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    RECT client = {};
    GetClientRect(window, &client);
    return std::string(name) + " " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
}

void BandFixture::SetUp()
{
    BarFixture::SetUp();
    countAtStart = ServerObjectCount.Value();
    MakeBar();
    EXPECT_EQ(countAtStart + 1, ServerObjectCount.Value());
}

void BandFixture::TearDown()
{
    SetControlKey(false);
    BarFixture::TearDown();
    EXPECT_TRUE(CountBackToStart());
}

// A worker's thread counts until its last instruction, a moment after its
// completion came.
bool BandFixture::CountIs(LONG expected)
{
    PumpUntil(kThreadEndMs, [expected] { return ServerObjectCount.Value() == expected; });
    return ServerObjectCount.Value() == expected;
}
