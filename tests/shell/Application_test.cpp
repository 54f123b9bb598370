// The application singleton's life cycle and the main window class values.
#include "shell/Application.h"

#include "shell/MainWindowClass.h"
#include "menu/MenuHook.h"
#include "window/KQWindow.h"

#include <gtest/gtest.h>

namespace
{

TEST(Application, LivesBetweenCreateAndDestroy)
{
    HINSTANCE hInst = GetModuleHandleA(nullptr);
    EXPECT_TRUE(CreateApplication(hInst));
    ASSERT_NE(nullptr, g_pApplication);
    EXPECT_EQ(g_pApplication, GetApplication());
    EXPECT_EQ(hInst, GetApplication()->GetInstance());
    ASSERT_NE(nullptr, GetApplication()->GetMenuHook());
    EXPECT_TRUE(GetApplication()->GetMenuHook()->BeforeMenuBuilt());
    EXPECT_TRUE(GetApplication()->GetMenuHook()->AfterMenuDestroyed());
    EXPECT_TRUE(DestroyApplication());
    EXPECT_EQ(nullptr, g_pApplication);
}

TEST(ApplicationDeathTest, NoApplicationIsFatal)
{
    EXPECT_EXIT(GetApplication(), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(CApplication().GetInstance(), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(CApplication().GetMenuHook(), testing::ExitedWithCode(0), "");
}

TEST(MainWindowClass, HasTheClassValues)
{
    HINSTANCE hInst = GetModuleHandleA(nullptr);
    WNDCLASSA wc;
    FillMainWindowClass(hInst, &wc);
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
    EXPECT_EQ(8u, wc.style);
    EXPECT_EQ(&FrameworkWndProc, wc.lpfnWndProc);
    EXPECT_EQ(0, wc.cbClsExtra);
    EXPECT_EQ(0, wc.cbWndExtra);
    EXPECT_EQ(hInst, wc.hInstance);
    EXPECT_EQ(nullptr, wc.hIcon) << "the module has no icon 32512";
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), wc.hCursor);
    EXPECT_EQ(GetStockObject(NULL_BRUSH), wc.hbrBackground);
    EXPECT_EQ(nullptr, wc.lpszMenuName);
    EXPECT_STREQ("MyZuvelClass", wc.lpszClassName);

    EXPECT_TRUE(RegisterMainWindowClass(hInst));
    WNDCLASSA got;
    ASSERT_TRUE(GetClassInfoA(hInst, "MyZuvelClass", &got));
    EXPECT_EQ(8u, got.style);
    EXPECT_FALSE(RegisterMainWindowClass(hInst)) << "a second registration is refused";
    EXPECT_EQ(0x88u, MAIN_WINDOW_EX_STYLE);
    EXPECT_EQ(0x90000000u, MAIN_WINDOW_STYLE);
}

} // namespace
