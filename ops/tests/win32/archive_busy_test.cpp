// The project's archiver library says it is busy while another run, in any process,
// holds its running mutex, and free again once that run ends.
#include "ops/win32/archive.h"
#include <windows.h>
#include <gtest/gtest.h>

namespace {

struct OtherRun {
    HANDLE holding;
    HANDLE finish;
};

// Stands for a run of the library elsewhere: owns the mutex until told to finish.
DWORD WINAPI HoldRunningMutex(void* parameter) {
    OtherRun* run = static_cast<OtherRun*>(parameter);
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "Unlha32.Archiver.Running");
    SetEvent(run->holding);
    WaitForSingleObject(run->finish, 30000);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;
}

TEST(ArchiverBusy, RunningWhileAnotherRunHoldsTheLibrary) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string library = exe;
    library = library.substr(0, library.find_last_of('\\') + 1) + "unlha32.dll";
    ArchiverFileName = library.c_str();

    HMODULE module;
    UnlhaProc unlha;
    UnlhaGetRunningProc running;
    UnlhaSetBackGroundModeProc background;
    UnlhaSetCursorModeProc cursor;
    ASSERT_EQ(1, LoadArchiver(&module, &unlha, &running, &background, &cursor));
    EXPECT_EQ(0, running()) << "nothing runs yet";

    OtherRun run = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, HoldRunningMutex, &run, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(run.holding, 30000));
    EXPECT_EQ(1, running()) << "another run holds the library";
    char output[256] = "";
    EXPECT_NE(0, unlha(nullptr, " a -r2xwC:\\ \"C:\\x.lzh\" \"C:\\x\"", output, sizeof output))
        << "a run refused while another holds the library";

    SetEvent(run.finish);
    WaitForSingleObject(thread, 30000);
    EXPECT_EQ(0, running()) << "free again once the other run ended";

    CloseHandle(thread);
    CloseHandle(run.holding);
    CloseHandle(run.finish);
    FreeLibrary(module);
    ArchiverFileName = "unlha32.dll";
}

}  // namespace
