#include "BandFixture.h"

void* const kPoison = reinterpret_cast<void*>(0xDEADBEEF);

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
    countAtStart = ServerObjectCount.Value();
    ASSERT_EQ(S_OK, CExplorerBar::Create(IID_IDeskBand, band.OutVoid()));
    EXPECT_EQ(countAtStart + 1, ServerObjectCount.Value());
}

void BandFixture::TearDown()
{
    SetControlKey(false);
    if (band)
        CloseAndRelease();
    EXPECT_EQ(countAtStart, ServerObjectCount.Value());
}

HRESULT BandFixture::Site(IUnknown* site)
{
    ComPtr<IObjectWithSite> withSite = As<IObjectWithSite>(IID_IObjectWithSite);
    return withSite ? withSite->SetSite(site) : E_NOINTERFACE;
}

HWND BandFixture::BarWindow()
{
    HWND window = reinterpret_cast<HWND>(kPoison);
    EXPECT_EQ(S_OK, band->GetWindow(&window));
    return window;
}

void BandFixture::CloseAndRelease()
{
    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_EQ(0u, band.Detach()->Release());
}
