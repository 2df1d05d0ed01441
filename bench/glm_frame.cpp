// The glm frame. Its scene part is a function of its own, kept out of line as VS_Main is
// in the program, so that both frames make the same calls.
#include "bench/glm_frame.h"

#include "bench/glm_equivalents.h"
#include "bench/scene_values.h"
#include "platform/quarn.h"
#include "scene/clock_angle.h"
#include "scene/shader_data.h"
#include "scene/shader_scene.h"

namespace {

namespace sv = scene_values;

// Set once by GlmScene_Init and only read by the frames, so that function has to succeed before
// GlmGame_Main is called.
uint16_t hGlmTexture;
DWORD hGlmVertexShader;
glm::mat4 matGlmView;
glm::mat4 matGlmProj;

[[gnu::noinline]] bool GlmScene_Main() {
    // Only the world matrix depends on the clock; the view and the projection keep their values
    // from the start.
    const glm::mat4 world = glm_equivalent::RotationY(AngleFromClock(timeGetTime()));
    // World first, then view, then projection. Multiply swaps its operands, so glm computes
    // projection * (view * world).
    const glm::mat4 worldViewProj =
        glm_equivalent::Multiply(glm_equivalent::Multiply(world, matGlmView), matGlmProj);
    // After the transpose each of the registers c4 to c7 holds the four coefficients of one output
    // component, x in c4 through w in c7.
    const glm::mat4 transposed = glm_equivalent::Transpose(worldViewProj);

    if (FAILED(pDev->SetVertexShaderConstant(4, glm::value_ptr(transposed), 4))) {
        return false;
    }
    const float spare[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    if (FAILED(pDev->SetVertexShaderConstant(8, spare, 1))) {
        return false;
    }
    TextureManager.BindTexture(hGlmTexture, 0);
    if (FAILED(pDev->SetVertexShader(hGlmVertexShader))) {
        return false;
    }
    // A fan of two triangles takes four vertices: the first is shared, and each triangle after the
    // first adds one.
    pDev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, QuadVertices, sizeof(ShaderVertex));
    return true;
}

} // namespace

// Needs the device and the engine up, so it is called after Game_Init.
bool GlmScene_Init() {
    hGlmTexture = TextureManager.LoadFromFile("texture.bmp");
    matGlmProj = glm_equivalent::PerspectiveFovLH(sv::FieldOfViewY, sv::AspectRatio,
                                                  sv::NearPlane, sv::FarPlane);
    matGlmView = glm_equivalent::LookAtLH(glm_equivalent::FromVector3(sv::Eye),
                                          glm_equivalent::FromVector3(sv::At),
                                          glm_equivalent::FromVector3(sv::Up));
    return !FAILED(
        pDev->CreateVertexShader(VertexDecl, VertexShaderCode, &hGlmVertexShader, 0));
}

bool GlmGame_Main() {
    // The same clear colour and depth as in Game_Main, so that both frames ask the device for the
    // same work.
    if (FAILED(
            pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000032, 1.0f, 0))) {
        return false;
    }
    pDev->BeginScene();
    if (!GlmScene_Main()) {
        return false;
    }
    pDev->EndScene();
    return !FAILED(pDev->Present(nullptr, nullptr, nullptr, nullptr));
}
