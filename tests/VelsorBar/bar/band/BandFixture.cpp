#include "BandFixture.h"

void SetControlKey(bool down)
{
    SetControlState(down ? 0x80 : 0);
}

void SetControlState(BYTE state)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = state;
    SetKeyboardState(keys);
}

CommandRecorder::CommandRecorder(HWND window) : m_window(window)
{
    SetPropA(window, "CommandRecorder", this);
    m_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

CommandRecorder::~CommandRecorder()
{
    if (!IsWindow(m_window))
        return;
    SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
    RemovePropA(m_window, "CommandRecorder");
}

LRESULT CALLBACK CommandRecorder::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CommandRecorder* recorder = static_cast<CommandRecorder*>(GetPropA(window, "CommandRecorder"));
    if (message == WM_COMMAND)
        recorder->m_commands.push_back(wParam);
    return CallWindowProcA(recorder->m_original, window, message, wParam, lParam);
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
    EXPECT_EQ(countAtStart, ServerObjectCount.Value());
}
