// The yardstick of the frame-rate measurement under Wine: the program itself with a scene
// that draws nothing. Linked with the program's entry, window, loop and frame driver, it
// brings up the same device through the same engine and, every turn, only clears, begins
// and ends the scene and presents; the difference in frame rate is the scene's.
#include "scene/shader_scene.h"

bool VS_Init() {
    return true;
}

bool VS_Main() {
    return true;
}

void VS_Shutdown() {}
