// The yardstick of the frame-rate measurement under Wine: the demo's picture drawn the
// shortest way. One function opens a full-screen window, has the engine create the same
// device and load the same texture, and then, every turn of a plain message loop, makes
// the frame's device calls in a row: clear, begin, the shader's matrix and c8, the
// texture, the shader, the fan of two triangles, end, present. The demo's frame rate
// beside this one's shows what its frame driver, scene functions and flags cost.
#include "math/vecmat.h"
#include "platform/quarn.h"
#include "platform/win32_api.h"
#include "scene/shader_data.h"

namespace {

LRESULT CALLBACK DirectWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        DestroyWindow(hWnd);
        return 0;
    }
    if (uMsg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// The demo's camera and projection, made once: the world matrix alone turns.
Matrix4 ViewProjection() {
    Matrix4 matProj;
    Mat4PerspectiveFovLH(&matProj, 0.7853982f, 1.3333334f, 1.0f, 100.0f);
    const Vector3 eye = {0.0f, 1.0f, -4.0f};
    const Vector3 at = {0.0f, 0.0f, 0.0f};
    const Vector3 up = {0.0f, 1.0f, 0.0f};
    Matrix4 matView;
    Mat4LookAtLH(&matView, &eye, &at, &up);
    Matrix4 matViewProj;
    Mat4Multiply(&matViewProj, &matView, &matProj);
    return matViewProj;
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    // Destroyed in reverse order at return: the textures before the device they belong to.
    qD3DManager manager;
    qD3DTextureManager textures;
    CompleteVertexDecl();

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DirectWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "DirectSquareClass";
    if (RegisterClassExA(&wc) == 0) {
        return -1;
    }
    HWND hWnd =
        CreateWindowExA(WS_EX_TOPMOST, "DirectSquareClass", "Direct square",
                        WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, hInstance, nullptr);
    if (hWnd == nullptr) {
        return -2;
    }
    if (!manager.Init(hWnd, hInstance, 800, 600, 16, 16, 0, false, false, nullptr)) {
        return -3;
    }

    const uint16_t hTexture = textures.LoadFromFile("texture.bmp");
    pDev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DWORD hShader = 0;
    HRESULT hr = pDev->CreateVertexShader(VertexDecl, VertexShaderCode, &hShader, 0);
    if (FAILED(hr)) {
        EM.Error("direct_square: CreateVertexShader failed\n", hr);
        return -3;
    }
    const Matrix4 matViewProj = ViewProjection();
    const float spare[4] = {0.0f, 1.0f, 0.0f, 0.0f};

    MSG msg = {};
    while (msg.message != WM_QUIT) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        Matrix4 matWorld;
        Mat4RotationY(&matWorld, static_cast<float>(timeGetTime()) * 0.001f);
        Matrix4 matAll;
        Mat4Multiply(&matAll, &matWorld, &matViewProj);
        Matrix4 transposed;
        Mat4Transpose(&transposed, &matAll);

        pDev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000032, 1.0f, 0);
        pDev->BeginScene();
        pDev->SetVertexShaderConstant(4, &transposed, 4);
        pDev->SetVertexShaderConstant(8, spare, 1);
        textures.BindTexture(hTexture, 0);
        pDev->SetVertexShader(hShader);
        pDev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, QuadVertices, sizeof(ShaderVertex));
        pDev->EndScene();
        hr = pDev->Present(nullptr, nullptr, nullptr, nullptr);
        if (FAILED(hr)) {
            EM.Error("direct_square: Present failed\n", hr);
            DestroyWindow(hWnd);
        }
    }

    pDev->DeleteVertexShader(hShader);
    textures.UnbindTexture(0);
    textures.ReleaseTextureHandles();
    manager.Shutdown();
    return 0;
}
