// The window keeps each complete scan in the user's application data: which scans are kept
// and which go, whose root each is (its true path, however its text reads), and what a
// folder that cannot be written or a kept file that another program holds costs: one
// entry in the error list, and nothing else.
#include "shell/tests/win32/growth_fixture.h"
#include "engine/true_paths.h"
#include "shell/listing.h"
#include "shell/win32/growth_view.h"
#include "reports/win32/kept_scan_files.h"
#include "testing/failing_memory.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/private_mounts.h"
#include "testing/win32/true_tree.h"

namespace {

class KeptScansTest : public GrowthWindowTest {
protected:
    void SetUp() override {
        GrowthWindowTest::SetUp();
        root = base + "T\\";
        MakeTreeBefore(root);
    }

    // A kept scan of another root, made by hand: its name and first line, then size bytes
    // in all (left sparse).
    std::string PutOtherKept(const std::string& time, uint64_t size) {
        const std::string name = "0badc0de-" + time + ".csv";
        CreateDirectoryA((appData->Folder() + "Kestrel").c_str(), nullptr);
        CreateDirectoryA(Folder().c_str(), nullptr);
        WriteTestFile(Folder() + name, "\xEF\xBB\xBFScanned,2024-01-01 00:00:00,C:\\ELSEWHERE\r\n");
        HANDLE file = CreateFileA((Folder() + name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(size);
        SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
        return name;
    }

    std::string root;
};

TEST_F(KeptScansTest, EachCompleteScanIsKeptUnderItsRootsNameAndAnAbortedOneIsNot) {
    ASSERT_EQ(ScanPath(root), 0);
    std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    // Named by the hash of the root's true path, as the first line spells it.
    std::string text = ReadTestFile(Folder() + kept[0]);
    const std::string heading = "\xEF\xBB\xBFScanned,";
    ASSERT_EQ(text.compare(0, heading.size(), heading), 0) << text;
    const std::string rootText = root.substr(0, root.size() - 1);
    const size_t comma = text.find(',', heading.size());
    EXPECT_EQ(text.substr(comma + 1, rootText.size() + 2), rootText + "\r\n");
    char hash[16];
    std::snprintf(hash, sizeof hash, "%08x-", KeptRootHash(rootText));
    EXPECT_EQ(kept[0].substr(0, 9), hash);
    EXPECT_EQ(TestFileNames(Folder()), kept) << "no work file is left";

    // An abort from inside the scan keeps nothing.
    MakeTree(root, {"MORE\\x.dat 1"});
    struct AbortOnDrain : HostHook<AbortOnDrain> {
        static bool Drain() {
            AbortFlag = true;
            return Current()->realPump->DrainMessages();
        }
        AbortOnDrain() { pump.DrainMessages = Drain; }
    };
    {
        AbortOnDrain abort;
        ASSERT_EQ(ScanPath(root), 0);
    }
    EXPECT_EQ(StatusText(), "中断");
    EXPECT_EQ(Kept().size(), 1u);

    // The rescan after a deletion is kept as well.
    ASSERT_EQ(ScanPath(root), 0);
    ASSERT_EQ(Kept().size(), 2u);
    ASSERT_TRUE(SelectListedRow("SMALL"));
    {
        MessageBoxCatcher yes;
        yes.press = IDYES;
        Command(CMD_DELETEDIR);
    }
    ASSERT_EQ(Kept().size(), 3u);
    EXPECT_EQ(ReadTestFile(Folder() + Kept().back()).find("\\SMALL,"), std::string::npos);
}

TEST_F(KeptScansTest, WithTheOptionOffNoScanIsKept) {
    Settings.KeepScans = 1;
    ASSERT_EQ(ScanPath(root), 0);
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(ListedNames().size(), 6u);
    EXPECT_EQ(TestFileNames(Folder()), std::vector<std::string>{});
}

TEST_F(KeptScansTest, TheNewestFiveOfARootStayAndOtherRootsScansAreLeftAlone) {
    PutOtherKept("20000101-000000-000", 10);
    for (int i = 0; i < 7; ++i) ASSERT_EQ(ScanPath(root), 0);
    std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept[0], "0badc0de-20000101-000000-000.csv") << "older, but another root's";
    // The options dialog says what they take.
    char text[256];
    DescribeKeptScans(text, sizeof text);
    EXPECT_EQ(std::string(text).rfind("保存中のスキャン: 6 件 (", 0), 0u) << text;
}

TEST_F(KeptScansTest, OverTwoHundredMegabytesTheOldestGoWhoseverTheyAre) {
    const uint64_t MB = 1024 * 1024;
    const std::string oldest = PutOtherKept("20000101-000000-000", 90 * MB);
    const std::string older = PutOtherKept("20000102-000000-000", 60 * MB);
    // Together 10 bytes short of the limit: the scan kept now passes it.
    const std::string newer = PutOtherKept("20000103-000000-000", 50 * MB - 10);
    ASSERT_EQ(ScanPath(root), 0);
    std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], older) << oldest << " goes first";
    EXPECT_EQ(kept[1], newer);
}

// Two roots that differ only in case (Linux names under Wine), and two whose texts are
// the same because the code page lacks a character: each compared with its own scans.
TEST_F(KeptScansTest, RootsOfTheSameTextAreKeptApartByTheirTruePaths) {
    std::string linux;
    const std::string shared = MakeSharedTempDirectory("kept-case", &linux);
    ASSERT_FALSE(shared.empty());
    ASSERT_EQ(RunOnLinux(shared, linux,
                         "cd " + linux + " && mkdir -p Data/X DATA/X && head -c 10 /dev/zero > Data/X/a && "
                         "head -c 20 /dev/zero > DATA/X/a"),
              0);
    const std::u16string temp = TrueTempDirectory("kept-lossy");
    MakeTrueTree(temp, {u"caf\u00E9\\X\\a.dat 10", u"caf\u00E8\\X\\a.dat 20"});
    struct Root {
        std::string text;
        TrueText truePath;
    };
    TrueText dataTrue, dataUpperTrue;
    Fs->ToTrue((shared + "Data\\").c_str(), &dataTrue);
    Fs->ToTrue((shared + "DATA\\").c_str(), &dataUpperTrue);
    const Root roots[] = {
        {shared + "Data\\", dataTrue},
        {shared + "DATA\\", dataUpperTrue},
        {"", TrueText(temp.begin(), temp.end()) + u"caf\u00E9\\"},
        {"", TrueText(temp.begin(), temp.end()) + u"caf\u00E8\\"},
    };
    auto scan = [](const Root& r) {
        bool lossy = false;
        std::string text = r.text.empty() ? TextOfTruePath(r.truePath, &lossy) : r.text;
        ChooseDirectory(text.c_str(), r.truePath);
        return StartScan();
    };
    MessageBoxCatcher none;
    for (const Root& r : roots) ASSERT_EQ(scan(r), 0);
    EXPECT_EQ(Kept().size(), 4u);
    ASSERT_EQ(RunOnLinux(shared, linux, "head -c 15 /dev/zero > " + linux + "Data/X/a"), 0);
    MakeTrueTree(temp, {u"caf\u00E9\\X\\a.dat 15"});
    Settings.DspChange = 1;
    for (const Root* r : {&roots[0], &roots[2]}) {
        ASSERT_EQ(scan(*r), 0);
        EXPECT_EQ(ChangeOf("X"), "+5") << "compared with its own, not its twin's (-5)";
    }
    // A name alone never decides: the twin's scan under this root's name, newer than all,
    // is passed over for the root's own.
    std::string data, twin;
    for (const std::string& k : Kept()) {
        const std::string text = ReadTestFile(Folder() + k);
        const std::string first = text.substr(0, text.find("\r\n"));
        if (first.size() > 5 && first.compare(first.size() - 5, 5, "\\Data") == 0) data = k;
        if (first.size() > 5 && first.compare(first.size() - 5, 5, "\\DATA") == 0) twin = k;
    }
    ASSERT_FALSE(data.empty() || twin.empty());
    ASSERT_TRUE(CopyFileA((Folder() + twin).c_str(), (Folder() + data.substr(0, 9) + "29991231-235959-999.csv").c_str(),
                          TRUE));
    ASSERT_EQ(scan(roots[0]), 0);
    EXPECT_EQ(ChangeOf("X"), "0");
    EXPECT_EQ(none.texts, std::vector<std::string>{});
    RemoveHostTree(shared);
    RemoveTrueTree(temp);
}

TEST_F(KeptScansTest, AFolderThatCannotBeMadeIsOneEntryInTheErrorListAndTheScanIsShown) {
    // Where the folder would be, a file.
    WriteTestFile(appData->Folder() + "Kestrel", "not a folder");
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(ListedNames().size(), 6u);
    const std::vector<std::string> lines = ErrorLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("ErrorCode=267", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "   \"" + appData->Folder() + "Kestrel\\scans\"");
    EXPECT_EQ(ReadTestFile(appData->Folder() + "Kestrel"), "not a folder");
}

TEST_F(KeptScansTest, AKeptFileAnotherProgramHoldsStaysWithOneEntryAndTheNewScanIsKept) {
    for (int i = 0; i < 5; ++i) ASSERT_EQ(ScanPath(root), 0);
    const std::string oldest = Kept().front();
    HANDLE held = CreateFileA((Folder() + oldest).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_EQ(ScanPath(root), 0);
    CloseHandle(held);
    const std::vector<std::string> lines = ErrorLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("ErrorCode=32", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "   \"" + Folder() + oldest + "\"");
    std::vector<std::string> kept = Kept();
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept.front(), oldest);
    // The next scan removes it once it is free.
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(Kept().size(), 5u);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// Memory running out at each allocation of keeping a scan in turn: the scan is kept, or it
// is one line of the error list and no work file is left; what was kept before stays.
std::vector<uint32_t> loggedErrors;
void LogInto(uint32_t code, const char*) { loggedErrors.push_back(code); }

TEST_F(KeptScansTest, MemoryThatRunsOutWhileAScanIsKeptLosesNothingElse) {
    ASSERT_EQ(ScanPath(root), 0);
    const std::string earlier = Kept().front(), text = ReadTestFile(Folder() + earlier);
    RunObserver observer = {[](const char*) {}, LogInto, [] {}};
    const std::string time = "2024-05-06 07:08:09";   // made before memory runs out
    long failures = 0;
    for (long n = 0; n < 100000; ++n) {
        loggedErrors.clear();
        loggedErrors.reserve(4);   // the record takes no memory while it runs out
        FailAllocationsAfter(n);
        const TrueText kept = KeepScan(observer, time);
        FailAllocationsAfter(-1);
        // Kept, but what was to go could not be found out: the scans of the root stay.
        if (!kept.empty() && !loggedErrors.empty()) {
            ASSERT_EQ(loggedErrors, std::vector<uint32_t>{ERROR_NOT_ENOUGH_MEMORY}) << "allocation " << n;
            ++failures;
            DeleteFileW(WideOf(NarrowOf(std::wstring(kept.begin(), kept.end()))).c_str());
            continue;
        }
        if (!kept.empty()) break;
        ++failures;
        ASSERT_EQ(loggedErrors, std::vector<uint32_t>{ERROR_NOT_ENOUGH_MEMORY}) << "allocation " << n;
        ASSERT_EQ(TestFileNames(Folder()), std::vector<std::string>{earlier}) << "allocation " << n;
        ASSERT_EQ(ReadTestFile(Folder() + earlier), text);
    }
    EXPECT_GT(failures, 10);
    EXPECT_EQ(Kept().size(), 2u);
}

TEST_F(KeptScansTest, AWorkFileLeftByAKilledRunIsRemovedAndNothingElse) {
    ASSERT_EQ(ScanPath(root), 0);
    WriteTestFile(Folder() + "kestrel-scan-7ffffff0-00000001.tmp", "half a scan");
    WriteTestFile(Folder() + "notes.txt", "the user's");
    ASSERT_EQ(ScanPath(root), 0);
    std::vector<std::string> names = TestFileNames(Folder());
    EXPECT_EQ(std::count(names.begin(), names.end(), "kestrel-scan-7ffffff0-00000001.tmp"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "notes.txt"), 1);
    EXPECT_EQ(Kept().size(), 2u);
}

// A disk that fills while the scan is kept: the test runs in a mount namespace of its own
// (tools/private-mounts.sh); in the plain run it skips.
class KeptScansPrivateMounts : public GrowthWindowTest {
protected:
    void SetUp() override {
        std::string why;
        if (!tmpfs.Mount("kept-disk", "64k", &why)) GTEST_SKIP() << why;
        GrowthWindowTest::SetUp();
        parent = tmpfs.Parent();
        SetEnvironmentVariableA("APPDATA", (parent + "disk").c_str());
    }
    void TearDown() override {
        if (!parent.empty()) GrowthWindowTest::TearDown();
    }
    PrivateTmpfs tmpfs;
    std::string parent;
};

TEST_F(KeptScansPrivateMounts, ADiskThatFillsIsOneEntryInTheErrorListAndLosesNothingElse) {
    const std::string folder = parent + "disk\\Kestrel\\scans\\";
    CreateDirectoryA((parent + "disk\\Kestrel").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string other = "0badc0de-20000101-000000-000.csv";
    WriteTestFile(folder + other, "\xEF\xBB\xBFScanned,2024-01-01 00:00:00,C:\\ELSEWHERE\r\n");
    // A tree whose CSV takes some 90 KB.
    const std::string tree = base + "WIDE\\";
    CreateDirectoryA(tree.c_str(), nullptr);
    std::vector<std::string> lines;
    for (int d = 0; d < 600; ++d) lines.push_back("D" + std::string(90, 'x') + std::to_string(d) + "\\f.txt 1");
    MakeTree(tree, lines);
    ASSERT_EQ(ScanPath(tree), 0);
    EXPECT_EQ(ListedNames().size(), 602u);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("ErrorCode=112", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("   \"" + folder, 0), 0u) << errors[1];
    EXPECT_EQ(TestFileNames(folder), std::vector<std::string>{other});
    EXPECT_EQ(ReadTestFile(folder + other), "\xEF\xBB\xBFScanned,2024-01-01 00:00:00,C:\\ELSEWHERE\r\n");
}

}  // namespace
