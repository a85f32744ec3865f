/*
 * Binds an optional control library at run time, so the program starts and runs without it.
 * LoadCtl3d must come first; it sets the loaded flag only when all four entry points are found,
 * and the other two functions do nothing until then.
 */
#include "shell/win32/ctl3d.h"

namespace {

typedef BOOL(WINAPI* Ctl3dInstanceProc)(HINSTANCE);
typedef BOOL(WINAPI* Ctl3dColorProc)(void);

HMODULE library;
Ctl3dInstanceProc registerProc, unregisterProc, autoSubclassProc;
Ctl3dColorProc colorChangeProc;
bool loaded;

template <typename Proc>
Proc EntryPoint(const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

void LoadCtl3d(HINSTANCE instance) {
    OFSTRUCT found;
    if (OpenFile("ctl3d32.dll", &found, OF_EXIST) == HFILE_ERROR) return;
    library = LoadLibraryA("ctl3d32.dll");
    // A handle below 32 counts as a failed load, null included.
    if (reinterpret_cast<UINT_PTR>(library) < 32) {
        library = nullptr;
        return;
    }
    registerProc = EntryPoint<Ctl3dInstanceProc>("Ctl3dRegister");
    unregisterProc = EntryPoint<Ctl3dInstanceProc>("Ctl3dUnregister");
    autoSubclassProc = EntryPoint<Ctl3dInstanceProc>("Ctl3dAutoSubclass");
    colorChangeProc = EntryPoint<Ctl3dColorProc>("Ctl3dColorChange");
    // With one entry point missing the library is given up whole; loaded stays false, so the
    // pointers already found are not called.
    if (!registerProc || !unregisterProc || !autoSubclassProc || !colorChangeProc) {
        FreeLibrary(library);
        library = nullptr;
        return;
    }
    loaded = true;
    registerProc(instance);
    autoSubclassProc(instance);
}

void ReleaseCtl3d(HINSTANCE instance) {
    if (!loaded) return;
    // Unregistering comes before FreeLibrary, which may unmap the code being called.
    unregisterProc(instance);
    FreeLibrary(library);
    library = nullptr;
    loaded = false;
}

void NotifyColorChange() {
    if (loaded) colorChangeProc();
}
