// The character window's class, "MyZuvelClass".
#pragma once

#include <windows.h>

extern const char* const MAIN_WINDOW_CLASS;
extern const char* const MAIN_WINDOW_TITLE;
const DWORD MAIN_WINDOW_EX_STYLE = WS_EX_TOPMOST | WS_EX_TOOLWINDOW; // 0x88
const DWORD MAIN_WINDOW_STYLE = WS_POPUP | WS_VISIBLE;               // 0x90000000

// Fills the class description that RegisterMainWindowClass registers.
void FillMainWindowClass(HINSTANCE hInstance, WNDCLASSA* pClass);
bool RegisterMainWindowClass(HINSTANCE hInstance);
