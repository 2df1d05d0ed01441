// The shader scene: one textured square turning about the vertical axis at one radian per
// second of the system clock, drawn through the program's vs.1.1 vertex shader.
#pragma once

#include "platform/quarn.h"

// The scene's texture manager; defined with the other start-up objects in
// app/static_objects.cpp, which fixes its place in the start-up order.
extern qD3DTextureManager TextureManager;

// Loads the texture, builds the camera and the projection and creates the vertex shader.
// False, after one log line, when the shader cannot be created.
bool VS_Init();
// Loads the frame's constants, binds the texture, selects the shader and draws the square.
// False, after one log line, at the first tested device call that fails.
bool VS_Main();
// Deletes the shader, if there is one, and releases the textures.
void VS_Shutdown();
