// The program's frame as a glm user would write it: the same engine and device calls as
// Game_Main and VS_Main, in the same order and with the same tests, with glm doing the
// matrix work. The yardstick of the frame benchmark.
#pragma once

// Builds the view and the projection with glm, loads the texture and creates the shader,
// as VS_Init does. False when the shader cannot be created.
bool GlmScene_Init();

// One frame, as Game_Main with VS_Main. False at the first tested call that fails.
bool GlmGame_Main();
