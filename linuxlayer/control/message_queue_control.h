// Control of the Linux layer's message queue, for tests: the moment between two loop
// turns, the messages sent from other threads, and what is still queued afterwards. The
// model is single-threaded: one message queue, the thread's.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

// The thread's quit message and the peek that leaves a message queued, with the
// platform's values.
#define WM_QUIT 0x0012
#define PM_NOREMOVE 0x0000

namespace layer {

// Called at the start of every PeekMessageA, before it delivers or removes anything, with
// the number of the call from 1: for a message loop, the moment between two turns.
void OnEachPeek(std::function<void(int peek)> hook);
// A message sent to a window from another thread, delivered in the next PeekMessageA.
void SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The posted messages still in the queue, oldest first.
std::vector<MSG> QueuedMessages();
// True when PostQuitMessage was called and its WM_QUIT has not been retrieved.
bool QuitPending(int* exitCode);

// The message's platform name, or its number in hexadecimal.
std::string MessageName(UINT message);

} // namespace layer
