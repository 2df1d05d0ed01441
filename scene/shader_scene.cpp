// The shader scene: builds the matrices on the processor and hands their transposed
// product to the vertex shader, which transforms the square's four vertices.
#include "scene/shader_scene.h"

#include "math/vecmat.h"
#include "scene/clock_angle.h"
#include "scene/shader_data.h"

namespace {

constexpr DWORD NoShader = 0xFFFFFFFF;

constexpr float FieldOfViewY = 0.7853982f; // pi/4
// 4/3: the ratio of the 800 x 600 back buffer that Game_Init asks for. Not derived from the
// device, so the square keeps its shape whatever display mode the engine settles on.
constexpr float AspectRatio = 1.3333334f;
constexpr float NearPlane = 1.0f;
constexpr float FarPlane = 100.0f;

// The shader's four dp4 instructions read the transposed matrix from c4 to c7.
constexpr DWORD MatrixRegister = 4;
constexpr DWORD MatrixRegisterCount = 4;
constexpr DWORD SpareRegister = 8;

constexpr UINT TrianglesInFan = 2;

uint16_t hTexture;
DWORD hVertexShader;
Matrix4 matWorld;
Matrix4 matView;
Matrix4 matProj;

} // namespace

bool VS_Init() {
    hVertexShader = NoShader;
    // Not tested: without its texture the square is still drawn, and BindTexture takes
    // whatever handle comes back.
    hTexture = TextureManager.LoadFromFile("texture.bmp");

    Mat4PerspectiveFovLH(&matProj, FieldOfViewY, AspectRatio, NearPlane, FarPlane);
    const Vector3 eye = {0.0f, 1.0f, -4.0f};
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    const Vector3 up = {0.0f, 1.0f, 0.0f};
    Mat4LookAtLH(&matView, &eye, &at, &up);

    // Both faces are drawn, so the square stays visible while its back faces the camera.
    pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    const HRESULT hr =
        pDev->CreateVertexShader(VertexDecl, VertexShaderCode, &hVertexShader, 0);
    if (FAILED(hr)) {
        EM.Error("VS_Init: dev->CreateVS failed\n", hr);
        return false;
    }
    return true;
}

bool VS_Main() {
    // Not reduced: the angle coarsens with uptime and jumps back to 0 when the clock wraps.
    Mat4RotationY(&matWorld, AngleFromClock(timeGetTime()));

    Matrix4 worldView;
    Matrix4 worldViewProj;
    Matrix4 transposed;
    Mat4Multiply(&worldView, &matWorld, &matView);
    Mat4Multiply(&worldViewProj, &worldView, &matProj);
    // Row i of the transpose, column i of the product, goes to register c4 + i.
    Mat4Transpose(&transposed, &worldViewProj);

    HRESULT hr =
        pDev->SetVertexShaderConstant(MatrixRegister, &transposed, MatrixRegisterCount);
    if (FAILED(hr)) {
        EM.Error("VS_Main: dev->SetVSC failed\n", hr);
        return false;
    }
    // This shader does not read c8; it is loaded, and its failure ends the frame, all the same.
    const float spare[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    hr = pDev->SetVertexShaderConstant(SpareRegister, spare, 1);
    if (FAILED(hr)) {
        EM.Error("VS_Main: dev->SetVSC failed\n", hr);
        return false;
    }

    // Not tested: a handle that names no texture binds nothing, and the square is drawn.
    TextureManager.BindTexture(hTexture, 0);

    hr = pDev->SetVertexShader(hVertexShader);
    if (FAILED(hr)) {
        EM.Error("VS_Main: setvs failed\n", hr);
        return false;
    }
    // Straight from the program's memory; the result is not tested.
    pDev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, TrianglesInFan, QuadVertices,
                          sizeof(ShaderVertex));
    return true;
}

void VS_Shutdown() {
    if (hVertexShader != NoShader) {
        pDev->DeleteVertexShader(hVertexShader);
        hVertexShader = NoShader;
    }
    TextureManager.UnbindTexture(0);
    TextureManager.ReleaseTextureHandles();
}
