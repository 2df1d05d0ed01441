// The frame driver: brings the device and the scene up, draws one frame per call between
// clear and present, and takes both down again.
#pragma once

#include "platform/quarn.h"

// The program's device manager; defined with the other start-up objects in
// app/static_objects.cpp.
extern qD3DManager Manager;

// True when the device and the scene are up; sets bReady.
bool Game_Init();
// True when a frame has been presented.
bool Game_Main();
// Takes the scene and the device down; clears bReady.
void Game_Shutdown();

// Asked by the engine for each candidate device configuration: true when the device can
// run the program's vs.1.1 vertex shader with the proposed vertex processing.
bool AcceptDevice(const D3DCAPS8* pCaps, DWORD dwBehaviorFlags, D3DFORMAT format);
