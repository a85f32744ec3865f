// Every persisted option, in one process-wide record named after the registry values.
// The option flags are stored inverted: 0 means the option is on.
#pragma once
#include <cstdint>

// Same layout as the Win32 LOGFONTA, so the Windows side can use it in place.
struct LogFont {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[32];
};

struct SettingsRecord {
    int32_t Xpos, Ypos, Width, Height;                  // "Position"
    int32_t Sort, DspExt, DspByte, ErrOut, NameWidth;   // "Display"
    LogFont Font;                                       // "Display", as text
    int32_t Icon, AllDelFlag, DRVFlag, LzhDlt, Flash;   // "Option", inverted flags
    int32_t DRVInf, Bold, NTFScmp, CurClipCopy, CutPathCopy;
    int32_t RecycleBin;                                 // "Option", inverted: delete moves to the Recycle Bin
    int32_t KeepScans;                                  // "Option", inverted: each complete scan is kept
    int32_t DspChange;                                  // "Display", 1: the 増減 column is shown
    char ExeApl[1024];
    char WavName[1024];
    char LhaWork[1024];
};

extern SettingsRecord Settings;

// The option flags by what they mean; each is on when it holds 0, whatever else it holds.
inline bool MinimiseWhileScanning(const SettingsRecord& s) { return s.Icon == 0; }
inline bool AskBeforeReadOnlyFiles(const SettingsRecord& s) { return s.AllDelFlag != 0; }
inline bool RatiosOfDriveCapacity(const SettingsRecord& s) { return s.DRVFlag == 0; }
inline bool DeleteAfterCompressing(const SettingsRecord& s) { return s.LzhDlt == 0; }
inline bool FlashUntilRestored(const SettingsRecord& s) { return s.Flash == 0; }
inline bool DriveShowsUsedSpace(const SettingsRecord& s) { return s.DRVInf == 0; }
inline bool BoldText(const SettingsRecord& s) { return s.Bold == 0; }
inline bool CountCompressedSizes(const SettingsRecord& s) { return s.NTFScmp == 0; }
inline bool CopyOwnValues(const SettingsRecord& s) { return s.CurClipCopy == 0; }
inline bool CopyRelativePaths(const SettingsRecord& s) { return s.CutPathCopy == 0; }
inline bool DeleteToRecycleBin(const SettingsRecord& s) { return s.RecycleBin == 0; }
inline bool KeepEachScan(const SettingsRecord& s) { return s.KeepScans == 0; }

enum DisplayMode { ExtensionMode = 0, DirectoryMode = 1 };
// Directory mode unless DspExt holds the Extension mode value 0.
inline bool DirectoryModeShown() { return Settings.DspExt != ExtensionMode; }
enum SizeUnit { UnitByte = 102, UnitKiloByte = 103, UnitMegaByte = 104 };
