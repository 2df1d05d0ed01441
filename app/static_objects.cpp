// The program's start-up initialisers, whose order matters. C++ orders the dynamic
// initialisation of globals only within one translation unit, so all three are here, in
// the order they must run: the device manager is constructed first; the vertex
// declaration is completed next; the texture manager comes last. Each object's destructor
// is registered as it is constructed, so at exit the texture manager is destroyed before
// the device manager whose device its textures belong to.
#include "app/game.h"
#include "scene/shader_data.h"
#include "scene/shader_scene.h"

qD3DManager Manager;

[[maybe_unused]] static const bool bVertexDeclComplete = (CompleteVertexDecl(), true);

qD3DTextureManager TextureManager;
