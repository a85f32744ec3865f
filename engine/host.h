// What the windowless code needs from the platform beside the file system, as small
// tables of functions by concern. Each front end (the window, kestrel-report) fills them
// with the real calls and its own window or console; the native tests fill them with
// fakes that record what the code under test did.
#pragma once
#include <cstdint>

struct FsOps;

// What a run (a scan, a sort, a deletion) reports as it goes. The front end that starts
// the run hands it one: the window's status bar and error list, or kestrel-report's
// progress line and standard error.
struct RunObserver {
    // The step of the run, or the entry it is reaching.
    void (*ShowStatus)(const char* text);
    // A line of the error list: the system error and the path or text it concerns. 0 and
    // 18 (no more files) are no error and log nothing.
    void (*LogError)(uint32_t code, const char* text);
    void (*ClearErrors)();
};

// The tables one run reaches the platform through, given to it by its caller: the run
// lists, opens and removes through fs and reports to observer, never through a table of
// the process, so that each run may have its own.
struct RunPlatform {
    const FsOps* fs;
    const RunObserver* observer;
};

// The thread's message queue and the clock: long loops keep the window alive through them.
struct MessagePump {
    bool (*DrainMessages)();    // true when a quit message was met
    void (*WaitMessage)();      // sleeps until a message arrives
    uint32_t (*TickCount)();    // milliseconds
};

// Where the process stands, and what its drives hold.
struct DriveQueries {
    uint32_t (*CurrentDirectory)(char* buffer, uint32_t size);   // GetCurrentDirectoryA
    // GetDiskFreeSpaceA and GetVolumeInformationA on a root path.
    bool (*DiskFreeSpace)(const char* root, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector,
                          uint32_t* freeClusters, uint32_t* totalClusters);
    bool (*VolumeLabel)(const char* root, char* label, uint32_t size);
};

// Case in the user's locale, for code page 932 texts.
struct LocaleRules {
    void (*CharUpper)(char* text);                          // CharUpperA
    int (*CompareNoCase)(const char* a, const char* b);     // lstrcmpiA
    // The sort key of text with case ignored (LCMapStringA): two texts give the same key
    // exactly when CompareNoCase finds them equal. Returns its length, 0 on failure.
    uint32_t (*NoCaseKey)(const char* text, char* key, uint32_t size);
};

// The steps of the main window. kestrel-report has none: it writes the messages on
// standard error and leaves the rest undone.
struct WindowSteps {
    void (*SetStatusText)(const char* text);    // part 0 of the status bar, outside a run
    void (*SetListRedraw)(bool on);
    void (*InvalidateList)();
    void (*FocusList)();
    void (*MinimiseMain)();
    bool (*IsMainMinimised)();
    void (*RestoreMain)();
    void (*FlashMain)();                        // flashes once; a message follows within FlashIntervalMs
    void (*PlayWave)(const char* path);         // asynchronous
    void (*Beep)();
    void (*ShowStringMessage)(int id, const char* detail);
    void (*DestroyMainWindow)();
};

// The tables in force, set at start-up by the front end (or by a test).
extern const MessagePump* Pump;
extern const DriveQueries* Drives;
extern const LocaleRules* Locale;
extern const WindowSteps* Window;
