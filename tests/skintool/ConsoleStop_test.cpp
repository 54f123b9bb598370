// The console's stop events as a command sees them: the handler raises the
// flag only while a command listens, and a close, which ends the process
// once the handler returns, waits for the command's clean-up.
#include "ConsoleStop.h"

#include <gtest/gtest.h>

namespace
{

// Well past a thread's start, well short of the close's own limit.
const DWORD HANDLER_WAIT_MS = 300, HANDLER_END_MS = 3000;

DWORD WINAPI CloseEvent(void*)
{
    return zskin::CConsoleStop::OnConsoleEvent(CTRL_CLOSE_EVENT);
}

TEST(ConsoleStop, RaisedOnlyWhileACommandListens)
{
    EXPECT_FALSE(zskin::CConsoleStop::OnConsoleEvent(CTRL_C_EVENT))
        << "without a command the console's own handler ends the process";
    EXPECT_FALSE(zskin::CConsoleStop::Requested());
    {
        zskin::CConsoleStop stop;
        EXPECT_FALSE(zskin::CConsoleStop::Requested());
        EXPECT_TRUE(zskin::CConsoleStop::OnConsoleEvent(CTRL_C_EVENT));
        EXPECT_TRUE(zskin::CConsoleStop::Requested());
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(stop.Event(), 0));
    }
    EXPECT_FALSE(zskin::CConsoleStop::Requested()) << "the next command starts afresh";
    zskin::CConsoleStop next;
    EXPECT_FALSE(zskin::CConsoleStop::Requested());
}

TEST(ConsoleStop, CloseWaitsForTheCleanUp)
{
    zskin::CConsoleStop stop;
    const HANDLE h = CreateThread(nullptr, 0, CloseEvent, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(h, HANDLER_WAIT_MS))
        << "the handler returned, and so ended the process, before the clean-up";
    EXPECT_TRUE(zskin::CConsoleStop::Requested());
    stop.Done();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, HANDLER_END_MS));
    DWORD dwHandled = 0;
    GetExitCodeThread(h, &dwHandled);
    EXPECT_EQ(1u, dwHandled);
    CloseHandle(h);
}

} // namespace
