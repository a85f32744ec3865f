// What the window tells once the compress command has made its archive.
#include "shell/tests/win32/shell_fixture.h"
#include "ops/win32/archive.h"
#include <gtest/gtest.h>

namespace {

std::string chosenArchive, initialDirectory;
BOOL WINAPI SaveAs(OPENFILENAMEA* dialog) {
    initialDirectory = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : "(none)";
    lstrcpynA(dialog->lpstrFile, chosenArchive.c_str(), dialog->nMaxFile);
    return TRUE;
}

// T\Src (32,000 bytes in two files) and T\Other, scanned; Src is compressed into
// Src.lzh beside T, the boxes answered as given.
class CompressResult : public ::testing::Test {
protected:
    void SetUp() override {
        base = FixtureRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeTree(base, {"T\\Src\\a.txt 30000", "T\\Src\\b.txt 2000", "T\\Other\\c.txt 10"});
        OpenMainWindow();
    }
    void TearDown() override { CloseMainWindow(); }

    // The catcher answering the boxes lives in the test around the call.
    void CompressSrc() {
        ASSERT_EQ(ScanPath(base + "T\\"), 0);
        ASSERT_TRUE(SelectListedRow("Src"));
        chosenArchive = base + "Src.lzh";
        DeleteFileA(chosenArchive.c_str());
        auto dialog = ArchiveSaveDialog;
        ArchiveSaveDialog = SaveAs;
        Command(CMD_COMPRESSDIR);
        ArchiveSaveDialog = dialog;
    }

    std::string base;
};

TEST_F(CompressResult, TheArchiveItsSizeAndItsShareAreTold) {
    MessageBoxCatcher told;
    CompressSrc();
    EXPECT_EQ(initialDirectory, base + "T\\");   // the chosen directory's parent
    WIN32_FILE_ATTRIBUTE_DATA archive;
    ASSERT_TRUE(GetFileAttributesExA(chosenArchive.c_str(), GetFileExInfoStandard, &archive));
    ASSERT_EQ(told.texts.size(), 1u);
    const std::string& text = told.texts[0];
    EXPECT_NE(text.find("'" + base + "T\\Src' を圧縮しました"), std::string::npos) << text;
    EXPECT_NE(text.find("圧縮ファイル: " + chosenArchive), std::string::npos) << text;
    EXPECT_NE(text.find("元の 32,000 バイトの "), std::string::npos) << text;
    // The size as the box groups it.
    std::string grouped = std::to_string(archive.nFileSizeLow);
    for (int at = static_cast<int>(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(static_cast<size_t>(at), ",");
    EXPECT_NE(text.find("サイズ: " + grouped + " バイト"), std::string::npos) << text;
}

// With ごみ箱へ移動 on, compress-then-delete still deletes only what the archive holds,
// with the deletion's own question, and puts nothing in the Recycle Bin.
TEST_F(CompressResult, CompressThenDeleteKeepsItsOwnDeletionWithTheRecycleBinOn) {
    Settings.RecycleBin = 0;
    Settings.LzhDlt = 0;
    MessageBoxCatcher boxes;
    boxes.presses = {IDYES, IDOK};   // the deletion's question, then what was made
    CompressSrc();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("Src' を削除しますか"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("32,000 バイト  ファイル 2  サブディレクトリ 0"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(boxes.texts[0].find("ごみ箱"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[1].find("を圧縮しました"), std::string::npos) << boxes.texts[1];
    EXPECT_EQ(GetFileAttributesA((base + "T\\Src").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(chosenArchive.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
