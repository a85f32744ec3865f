#include "engine/win32/win32_file_system.h"
#include "engine/nt_path.h"
#include "engine/win32/wine_linux.h"
#include <windows.h>
#include <cstddef>
#include <cstring>
#include <string>

// The native calls come from ntdll by name; their records are declared here, under
// names of our own, so that nothing clashes with the SDK's partial declarations.
namespace {

typedef LONG NtStatus;

struct NtText {
    USHORT bytes;
    USHORT capacity;
    const wchar_t* buffer;
};

struct NtObject {
    ULONG size;
    HANDLE root;
    NtText* name;
    ULONG attributes;
    void* security;
    void* quality;
};

struct NtIoStatus {
    union {
        NtStatus status;
        void* pointer;
    };
    ULONG_PTR information;
};

// What FileDirectoryInformation and FileIdFullDirectoryInformation both begin with.
struct NtListed {
    ULONG next;
    ULONG index;
    LARGE_INTEGER created, accessed, written, changed;
    LARGE_INTEGER endOfFile, allocation;
    ULONG attributes;
    ULONG nameBytes;
};

struct NtDirectoryInformation {
    NtListed head;
    wchar_t name[1];
};

struct NtIdFullDirectoryInformation {
    NtListed head;
    ULONG eaSize;
    LARGE_INTEGER fileId;
    wchar_t name[1];
};

static_assert(offsetof(NtDirectoryInformation, name) == 64 && offsetof(NtIdFullDirectoryInformation, name) == 80,
              "the listing records' layout");

struct NtCompressionInformation {  // FileCompressionInformation
    LARGE_INTEGER compressedSize;
    USHORT format;
    UCHAR unitShift, chunkShift, clusterShift, reserved[3];
};

struct NtStandardInformation {     // FileStandardInformation
    LARGE_INTEGER allocation, endOfFile;
    ULONG links;
    BOOLEAN deletePending, directory;
};

struct NtBasicInformation {        // FileBasicInformation
    LARGE_INTEGER created, accessed, written, changed;
    ULONG attributes;
};

struct NtInternalInformation {     // FileInternalInformation
    LARGE_INTEGER index;
};

struct NtVolumeInformation {       // FileFsVolumeInformation
    LARGE_INTEGER created;
    ULONG serial;
    ULONG labelBytes;
    BOOLEAN objects;
    wchar_t label[1];
};

enum : ULONG {
    ObjCaseInsensitive = 0x40,
    FileOpen = 1,
    FileDirectoryFile = 0x1,
    FileSynchronousIoNonAlert = 0x20,
    FileNonDirectoryFile = 0x40,
    FileOpenForBackupIntent = 0x4000,
    FileOpenReparsePoint = 0x200000,
    ClassDirectory = 1,
    ClassIdFullDirectory = 38,
    ClassBasic = 4,
    ClassStandard = 5,
    ClassInternal = 6,
    VolumeClassVolume = 1,
    ClassDisposition = 13,
    ClassCompression = 28,
};

const NtStatus StatusNoMoreFiles = static_cast<NtStatus>(0x80000006);
const NtStatus StatusNoSuchFile = static_cast<NtStatus>(0xC000000F);
const NtStatus StatusInvalidInfoClass = static_cast<NtStatus>(0xC0000003);
const NtStatus StatusInvalidParameter = static_cast<NtStatus>(0xC000000D);
const NtStatus StatusNotSupported = static_cast<NtStatus>(0xC00000BB);

typedef NtStatus(NTAPI* CreateFileFn)(HANDLE*, ACCESS_MASK, NtObject*, NtIoStatus*, LARGE_INTEGER*, ULONG,
                                       ULONG, ULONG, ULONG, void*, ULONG);
typedef NtStatus(NTAPI* QueryDirectoryFn)(HANDLE, HANDLE, void*, void*, NtIoStatus*, void*, ULONG, ULONG,
                                           BOOLEAN, NtText*, BOOLEAN);
typedef NtStatus(NTAPI* InformationFn)(HANDLE, NtIoStatus*, void*, ULONG, ULONG);
typedef ULONG(NTAPI* StatusToErrorFn)(NtStatus);
typedef NtStatus(NTAPI* VolumeInformationFn)(HANDLE, NtIoStatus*, void*, ULONG, ULONG);

struct Native {
    CreateFileFn createFile;
    QueryDirectoryFn queryDirectory;
    InformationFn queryInformation;
    InformationFn setInformation;
    StatusToErrorFn statusToError;
    VolumeInformationFn queryVolume;
};

template <typename Fn>
Fn NtdllExport(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

const Native& Nt() {
    static const Native native = {
        NtdllExport<CreateFileFn>("NtCreateFile"),
        NtdllExport<QueryDirectoryFn>("NtQueryDirectoryFile"),
        NtdllExport<InformationFn>("NtQueryInformationFile"),
        NtdllExport<InformationFn>("NtSetInformationFile"),
        NtdllExport<StatusToErrorFn>("RtlNtStatusToDosError"),
        NtdllExport<VolumeInformationFn>("NtQueryVolumeInformationFile"),
    };
    return native;
}

uint32_t ErrorOf(NtStatus status) { return status >= 0 ? 0 : Nt().statusToError(status); }

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

uint64_t Time(const LARGE_INTEGER& t) { return static_cast<uint64_t>(t.QuadPart); }

}  // namespace

// An open entry; a listed directory also holds the block its entries arrive in.
struct FsNode {
    HANDLE handle;
    char* block;
    ULONG offset;        // of the next entry in block
    bool pending;        // block holds entries not yet handed out
    bool listed;         // the first query has been made
    bool withoutIds;     // its file system lists no file ids
    // An entry opened relative to a directory, its reparse point not followed, lies on
    // that directory's volume: the serial is asked once per path opened.
    bool serialKnown;
    ULONG serial;
    // A drive's root lists "." and ".." here, which the Win32 listing leaves out there:
    // an empty root then lists nothing at all, as the walk's error line tells.
    bool driveRoot;
    bool handedOut;      // an entry has been handed out
    LinuxDescriptor* linuxSide;   // made at the first ask (Win32NodeLinuxSide)
};

namespace {

enum : ULONG { ListingBlockBytes = 32 * 1024 };

TrueText TrueOf(const std::wstring& text) { return TrueText(text.begin(), text.end()); }

std::wstring WideOf(const TrueText& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

std::wstring NtPathOf(const wchar_t* given) {
    TrueText nt;
    if (NtPathOfPlain(TrueOf(given), &nt)) return WideOf(nt);
    DWORD n = GetFullPathNameW(given, 0, nullptr, nullptr);
    if (n == 0) return L"";
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(given, n, &full[0], nullptr);
    full.resize(n);
    return WideOf(NtPathOfResolved(TrueOf(full)));
}

namespace {

uint32_t Win32Open(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    *node = nullptr;
    std::wstring path = parent ? std::wstring(Wide(name)) : NtPathOf(Wide(name));
    if (path.empty() || path.size() * sizeof(wchar_t) > 0xFFF0) return ERROR_BAD_PATHNAME;
    NtText text = {static_cast<USHORT>(path.size() * sizeof(wchar_t)),
                   static_cast<USHORT>(path.size() * sizeof(wchar_t)), path.c_str()};
    // A path the user spelt is looked up as Win32 would, without regard to case; a
    // listed name is taken exactly as the directory holds it.
    NtObject object = {sizeof object, parent ? parent->handle : nullptr, &text,
                       parent ? 0ul : static_cast<ULONG>(ObjCaseInsensitive), nullptr, nullptr};
    ACCESS_MASK rights = SYNCHRONIZE | FILE_READ_ATTRIBUTES;
    ULONG options = FileSynchronousIoNonAlert | FileOpenForBackupIntent;
    if (parent) options |= FileOpenReparsePoint;
    if (access & FsList) {
        rights |= FILE_LIST_DIRECTORY | FILE_TRAVERSE;
        options |= FileDirectoryFile;
    }
    if (access & FsRead) {
        rights |= FILE_READ_DATA;
        options |= FileNonDirectoryFile;
    }
    if (access & FsRemove) rights |= DELETE;
    if (access & FsWriteAttributes) rights |= FILE_WRITE_ATTRIBUTES;
    HANDLE handle = nullptr;
    NtIoStatus io = {};
    NtStatus status = Nt().createFile(&handle, rights, &object, &io, nullptr, 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FileOpen,
                                      options, nullptr, 0);
    if (status < 0) return ErrorOf(status);
    bool driveRoot = !parent && path.size() == 7 && path[5] == L':' && path[6] == L'\\';
    *node = new FsNode{handle, nullptr, 0, false, false, false, false, 0, driveRoot, false, nullptr};
    if (parent && parent->serialKnown) {
        (*node)->serialKnown = true;
        (*node)->serial = parent->serial;
    }
    return 0;
}

void Win32Close(FsNode* node) {
    if (!node) return;
    delete node->linuxSide;
    CloseHandle(node->handle);
    delete[] node->block;
    delete node;
}

// The volume serial of the path node was opened by, asked once.
NtStatus KnowSerial(FsNode* node) {
    if (node->serialKnown) return 0;
    NtIoStatus io = {};
    // The volume's label follows its serial; a short label fits, a longer one only overflows.
    char buffer[sizeof(NtVolumeInformation) + 64 * sizeof(wchar_t)];
    NtStatus status = Nt().queryVolume(node->handle, &io, buffer, sizeof buffer, VolumeClassVolume);
    if (status < 0 && status != static_cast<NtStatus>(0x80000005)) return status;
    node->serial = reinterpret_cast<NtVolumeInformation*>(buffer)->serial;
    node->serialKnown = true;
    return 0;
}

// Three questions that the file's own descriptor answers; GetFileInformationByHandle
// also asks for the name and the volume, which under Wine costs a round trip to the
// server and the mount manager each time, and fails past the host's path limit.
uint32_t Win32Query(FsNode* node, FsInfo* info) {
    NtIoStatus io = {};
    NtBasicInformation basic = {};
    NtStandardInformation standard = {};
    NtInternalInformation internal = {};
    NtStatus status = Nt().queryInformation(node->handle, &io, &basic, sizeof basic, ClassBasic);
    if (status >= 0) status = Nt().queryInformation(node->handle, &io, &standard, sizeof standard, ClassStandard);
    if (status >= 0) status = Nt().queryInformation(node->handle, &io, &internal, sizeof internal, ClassInternal);
    if (status >= 0) status = KnowSerial(node);
    if (status < 0) return ErrorOf(status);
    info->attributes = basic.attributes;
    info->size = static_cast<uint64_t>(standard.endOfFile.QuadPart);
    info->created = Time(basic.created);
    info->accessed = Time(basic.accessed);
    info->written = Time(basic.written);
    info->volumeSerial = node->serial;
    info->fileIndex = static_cast<uint64_t>(internal.index.QuadPart);
    info->links = standard.links;
    return 0;
}

uint32_t Win32Identify(FsNode* node, FsIdentity* identity) {
    NtIoStatus io = {};
    NtInternalInformation internal = {};
    NtStatus status = Nt().queryInformation(node->handle, &io, &internal, sizeof internal, ClassInternal);
    if (status >= 0) status = KnowSerial(node);
    if (status < 0) return ErrorOf(status);
    identity->volume = node->serial;
    identity->index = static_cast<uint64_t>(internal.index.QuadPart);
    return 0;
}

bool IsAscii(const char16_t* name, size_t units) {
    for (size_t i = 0; i < units; ++i)
        if (name[i] >= 0x80) return false;
    return true;
}

// units of name convert to exactly the bytes of text, and those bytes back to them.
bool Converts(const char16_t* name, int units, char* text, int size, int* bytes) {
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, Wide(name), units, text, size, nullptr,
                                &usedDefault);
    *bytes = n;
    if (n <= 0 || usedDefault) return false;
    wchar_t back[2 * FsNameUnits + 2];
    if (units > static_cast<int>(sizeof back / sizeof back[0])) return false;
    int m = MultiByteToWideChar(CP_ACP, 0, text, n, back, units);
    return m == units && std::memcmp(back, name, static_cast<size_t>(units) * sizeof(wchar_t)) == 0;
}

bool Win32ToText(const char16_t* name, size_t units, char* text, size_t size, bool* lossy) {
    *lossy = false;
    if (IsAscii(name, units)) {
        if (units + 1 > size) return false;
        for (size_t i = 0; i < units; ++i) text[i] = static_cast<char>(name[i]);
        text[units] = '\0';
        return true;
    }
    if (units > 2 * FsNameUnits) return false;
    int bytes = 0;
    if (Converts(name, static_cast<int>(units), text, static_cast<int>(size) - 1, &bytes)) {
        text[bytes] = '\0';
        return true;
    }
    // Character by character: each one the code page lacks, a pair of surrogates
    // included, becomes one "?".
    *lossy = true;
    size_t used = 0;
    for (size_t i = 0; i < units;) {
        size_t n = (name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < units && name[i + 1] >= 0xDC00 &&
                    name[i + 1] <= 0xDFFF) ? 2 : 1;
        char one[8];
        int k = 0;
        if (!Converts(name + i, static_cast<int>(n), one, sizeof one, &k)) {
            one[0] = '?';
            k = 1;
        }
        if (used + static_cast<size_t>(k) + 1 > size) return false;
        std::memcpy(text + used, one, static_cast<size_t>(k));
        used += static_cast<size_t>(k);
        i += n;
    }
    text[used] = '\0';
    return true;
}

bool Win32ToTrue(const char* text, TrueText* out) {
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return false;
    out->assign(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<wchar_t*>(&(*out)[0]), n);
    out->resize(static_cast<size_t>(n) - 1);
    return true;
}

void Fill(const NtListed& d, const wchar_t* name, uint64_t fileId, FsEntry* entry) {
    entry->attributes = d.attributes;
    entry->size = static_cast<uint64_t>(d.endOfFile.QuadPart);
    entry->created = Time(d.created);
    entry->accessed = Time(d.accessed);
    entry->written = Time(d.written);
    entry->fileId = fileId;
    size_t units = d.nameBytes / sizeof(wchar_t);
    bool fits = units <= FsNameUnits;
    if (fits) {
        std::memcpy(entry->name, name, units * sizeof(wchar_t));
        fits = Win32ToText(entry->name, units, entry->text, sizeof entry->text, &entry->lossy);
    }
    if (!fits) {
        // No name that can be held: one that is never followed.
        units = 0;
        entry->lossy = true;
        std::strcpy(entry->text, "?");
    }
    entry->nameUnits = static_cast<uint32_t>(units);
    entry->name[units] = u'\0';
}

bool IsDotName(const NtListed& d, const wchar_t* name) {
    return ::IsDotName(reinterpret_cast<const char16_t*>(name), d.nameBytes / sizeof(wchar_t));
}

uint32_t Win32Next(FsNode* dir, FsEntry* entry) {
    for (;;) {
        if (!dir->pending) {
            if (!dir->block) dir->block = new char[ListingBlockBytes];
            NtIoStatus io = {};
            // With each entry's file id, so that what its name opens can be told to be it.
            NtStatus status = Nt().queryDirectory(dir->handle, nullptr, nullptr, nullptr, &io, dir->block,
                                                  ListingBlockBytes,
                                                  dir->withoutIds ? ClassDirectory : ClassIdFullDirectory, FALSE,
                                                  nullptr, dir->listed ? FALSE : TRUE);
            if (!dir->listed && !dir->withoutIds &&
                (status == StatusInvalidInfoClass || status == StatusInvalidParameter ||
                 status == StatusNotSupported)) {
                dir->withoutIds = true;
                continue;
            }
            dir->listed = true;
            // A directory that lists nothing at all (an empty drive root) reports "not
            // found", as the Win32 listing does.
            if (status == StatusNoMoreFiles || status == StatusNoSuchFile) {
                // A tree held open level by level keeps only the listings still being read.
                delete[] dir->block;
                dir->block = nullptr;
                return dir->handedOut ? ERROR_NO_MORE_FILES : ERROR_FILE_NOT_FOUND;
            }
            if (status < 0) return ErrorOf(status);
            if (io.information == 0) return ERROR_NO_MORE_FILES;
            dir->offset = 0;
            dir->pending = true;
        }
        const NtListed* head;
        const wchar_t* name;
        uint64_t fileId = 0;
        if (dir->withoutIds) {
            const NtDirectoryInformation* d = reinterpret_cast<const NtDirectoryInformation*>(dir->block + dir->offset);
            head = &d->head;
            name = d->name;
        } else {
            const NtIdFullDirectoryInformation* d =
                reinterpret_cast<const NtIdFullDirectoryInformation*>(dir->block + dir->offset);
            head = &d->head;
            name = d->name;
            fileId = static_cast<uint64_t>(d->fileId.QuadPart);
        }
        if (head->next == 0) dir->pending = false;
        else dir->offset += head->next;
        if (dir->driveRoot && IsDotName(*head, name)) continue;
        Fill(*head, name, fileId, entry);
        dir->handedOut = true;
        return 0;
    }
}

uint32_t Win32Read(FsNode* file, void* buffer, uint32_t size, uint32_t* got) {
    DWORD n = 0;
    if (!ReadFile(file->handle, buffer, size, &n, nullptr)) {
        *got = 0;
        return GetLastError();
    }
    *got = n;
    return 0;
}

uint32_t Win32CompressedSize(FsNode* file, uint64_t* size) {
    NtIoStatus io = {};
    NtCompressionInformation compression = {};
    NtStatus status = Nt().queryInformation(file->handle, &io, &compression, sizeof compression, ClassCompression);
    if (status >= 0) {
        *size = static_cast<uint64_t>(compression.compressedSize.QuadPart);
        return 0;
    }
    // A volume without compression: the file takes its size.
    NtStandardInformation standard = {};
    status = Nt().queryInformation(file->handle, &io, &standard, sizeof standard, ClassStandard);
    if (status < 0) return ErrorOf(status);
    *size = static_cast<uint64_t>(standard.endOfFile.QuadPart);
    return 0;
}

uint32_t Win32Remove(FsNode* node) {
    NtIoStatus io = {};
    BOOLEAN remove = TRUE;
    return ErrorOf(Nt().setInformation(node->handle, &io, &remove, sizeof remove, ClassDisposition));
}

uint32_t Win32SetAttributes(FsNode* node, uint32_t attributes) {
    NtIoStatus io = {};
    NtBasicInformation basic = {};   // times of 0 stay as they are
    basic.attributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return ErrorOf(Nt().setInformation(node->handle, &io, &basic, sizeof basic, ClassBasic));
}

// Under Wine, the Linux mount's number; Windows marks a mounted folder itself.
uint32_t Win32MountOf(FsNode* node, uint64_t* mount) {
    *mount = 0;
    if (!RunningUnderWine()) return 0;
    LinuxDescriptor self(node->handle);
    LinuxEntry entry = {};
    if (uint32_t error = self.Examine(&entry)) return error;
    *mount = MountNumber(entry);
    return 0;
}

}  // namespace

void* Win32NodeHandle(FsNode* node) { return node->handle; }

const LinuxDescriptor& Win32NodeLinuxSide(FsNode* node) {
    if (!node->linuxSide) node->linuxSide = new LinuxDescriptor(node->handle);
    return *node->linuxSide;
}

FsOps Win32FileSystem() {
    FsOps fs = {};
    fs.Open = Win32Open;
    fs.Close = Win32Close;
    fs.Query = Win32Query;
    fs.Identify = Win32Identify;
    fs.Next = Win32Next;
    fs.Read = Win32Read;
    fs.CompressedSize = Win32CompressedSize;
    fs.Remove = Win32Remove;
    fs.SetAttributes = Win32SetAttributes;
    fs.MountOf = Win32MountOf;
    fs.ToText = Win32ToText;
    fs.ToTrue = Win32ToTrue;
    return fs;
}
