// The Direct3D 8 probe: asks the Direct3D 8 it finds every call and argument combination
// that the program and the engine make, with their failures and the states around them,
// and writes the answers (answers.h). Built for Windows it asks the system's d3d8.dll,
// loaded as the engine loads it (under Wine: Wine's); built for the host, the Linux
// layer's model, which first takes on the adapter of the screen the answers were
// recorded on.
//   d3d8_probe ANSWERS_FILE [--window-manager]           on Windows
//   d3d8_probe ANSWERS_FILE ADAPTER [--window-manager]   on the host, ADAPTER as
//                                                        linuxlayer/control/adapters.h names it
// --window-manager: the screen has one, which moves the focus by its own rules; the cases
// leave out what it, not the runtime, decides.
#include "scene/shader_data.h"
#include "tests/linuxlayer/d3d8/contract/probe.h"

#include <cstdio>
#include <string>

#if !defined(_WIN32)
#include "linuxlayer/control/adapters.h"
#endif

namespace {

using CreateFunction = IDirect3D8*(WINAPI*)(UINT);

CreateFunction Direct3DCreate8From(HMODULE module) {
    // Through void(*)(), the one function pointer type that converts to any other
    // without a cast-function-type warning.
    return reinterpret_cast<CreateFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "Direct3DCreate8")));
}

// The calls around the Direct3D object, and the object itself.
void RunCases(Answers& answers, HMODULE d3d8, bool windowManager) {
    Probe probe{answers};
    probe.windowManager = windowManager;
    answers.BeginCase("d3d");
    const CreateFunction create = Direct3DCreate8From(d3d8);
    probe.d3d = create(D3D_SDK_VERSION);
    if (probe.d3d == nullptr) {
        answers.Add("Direct3DCreate8(220)", "null");
        return;
    }
    answers.Add("Direct3DCreate8(220)",
                WithOutputs("an object", ReferencesText("object", probe.d3d)));
    IDirect3D8* other = create(D3D_SDK_VERSION - 1);
    answers.Add("Direct3DCreate8(219)", other != nullptr ? "an object" : "null");
    if (other != nullptr) {
        other->Release();
    }
    probe.d3d->GetAdapterDisplayMode(0, &probe.desktop);

    AdapterCases(probe);
    CheckCases(probe);
    StartCases(probe);
    DeviceLossCases(probe);
    CreationCases(probe);
    SceneCases(probe);
    ClearCases(probe);
    ShaderCases(probe);
    TextureCases(probe);
    ReferenceCases(probe);

    answers.BeginCase("d3d");
    answers.Add("Release(object)", std::to_string(probe.d3d->Release()));
}

} // namespace

int main(int argc, char** argv) {
    const bool windowManager = argc > 2 && std::string(argv[argc - 1]) == "--window-manager";
    const int arguments = windowManager ? argc - 1 : argc;
#if defined(_WIN32)
    if (arguments == 2 && std::string(argv[1]) == "--other-application") {
        return OtherApplicationProcess();
    }
    if (arguments != 2) {
        std::fprintf(stderr, "usage: d3d8_probe ANSWERS_FILE [--window-manager]\n");
        return 2;
    }
#else
    if (arguments != 3 || !layer::UseAdapter(argv[2])) {
        std::string names;
        for (const std::string& name : layer::AdapterNames()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        std::fprintf(stderr, "usage: d3d8_probe ANSWERS_FILE ADAPTER [--window-manager] (%s)\n",
                     names.c_str());
        return 2;
    }
#endif
    CompleteVertexDecl(); // as the program's start-up does
    Answers answers("d3d8_probe");
    const HMODULE d3d8 = ModuleCases(answers);
    if (d3d8 != nullptr) {
        RunCases(answers, d3d8, windowManager);
        answers.BeginCase("module");
        answers.Add("FreeLibrary(d3d8.dll)", FreeLibrary(d3d8) ? "TRUE" : "FALSE");
    }
    return ModelAnsweredEveryCall("d3d8_probe") && answers.Write(argv[1]) ? 0 : 1;
}
