// What the windowless code needs from the platform, as one table of functions.
// The Win32 program fills it with the real calls and its windows; the native
// tests fill it with fakes (an in-memory tree, a recorded status bar, ...).
#pragma once
#include "engine/error_codes.h"
#include <cstdint>

// One directory entry as the enumeration reports it.
struct FindEntry {
    uint32_t attributes;      // 0x10 directory, 0x800 compressed, 0x400 reparse point
    uint32_t sizeHigh;
    uint32_t sizeLow;
    char name[260];           // without path, code page 932
};

enum : uint32_t {
    AttrReadOnly = 0x01,
    AttrDirectory = 0x10,
    AttrReparsePoint = 0x400,
    AttrCompressed = 0x800,
};


struct HostOps {
    // Directory listing. FindFirst returns null on failure, with LastError set.
    void* (*FindFirst)(const char* pattern, FindEntry* entry);
    bool (*FindNext)(void* search, FindEntry* entry);
    void (*FindClose)(void* search);
    uint32_t (*CompressedFileSize)(const char* path, uint32_t* high);
    uint32_t (*LastError)();
    void (*SetLastError)(uint32_t code);
    uint32_t (*CurrentDirectory)(char* buffer, uint32_t size);
    void (*CharUpper)(char* text);              // CharUpperA
    int (*CompareNoCase)(const char* a, const char* b);  // lstrcmpiA
    // The sort key of text with case ignored (LCMapStringA): two texts give the same key
    // exactly when CompareNoCase finds them equal. Returns its length, 0 on failure.
    uint32_t (*NoCaseKey)(const char* text, char* key, uint32_t size);

    // Drive queries: GetDiskFreeSpaceA and GetVolumeInformationA on a root path.
    bool (*DiskFreeSpace)(const char* root, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector,
                          uint32_t* freeClusters, uint32_t* totalClusters);
    bool (*VolumeLabel)(const char* root, char* label, uint32_t size);

    // Status text, message queue, clock.
    void (*SetStatusText)(const char* text);    // part 0 of the status bar
    bool (*DrainMessages)();                    // true when a quit message was met
    bool (*InputPending)();                     // input or paint waiting in the queue
    void (*WaitMessage)();                      // sleep until a message arrives
    uint32_t (*TickCount)();                    // milliseconds

    // Error list.
    void (*LogLastError)(const char* text);     // logs the last error (not 0 or 18) and text
    void (*ClearErrorList)();

    // Window steps of a scan.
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

// The table in force; set once at start-up (or by a test).
extern const HostOps* Host;
