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

TEST(CompressResult, TheArchiveItsSizeAndItsShareAreTold) {
    const std::string base = FixtureRoot("CompressResult");
    MakeTree(base, {"T\\Src\\a.txt 30000", "T\\Src\\b.txt 2000", "T\\Other\\c.txt 10"});
    OpenMainWindow();
    ASSERT_EQ(ScanPath(base + "T\\"), 0);
    ASSERT_TRUE(SelectListedRow("Src"));
    chosenArchive = base + "Src.lzh";
    DeleteFileA(chosenArchive.c_str());
    auto dialog = ArchiveSaveDialog;
    ArchiveSaveDialog = SaveAs;
    MessageBoxCatcher told;
    Command(CMD_COMPRESSDIR);
    ArchiveSaveDialog = dialog;

    EXPECT_EQ(initialDirectory, base + "T\\");   // the chosen directory's parent
    WIN32_FILE_ATTRIBUTE_DATA archive;
    ASSERT_TRUE(GetFileAttributesExA(chosenArchive.c_str(), GetFileExInfoStandard, &archive));
    char size[32];
    std::snprintf(size, sizeof size, "%lu", archive.nFileSizeLow);
    ASSERT_EQ(told.texts.size(), 1u);
    const std::string& text = told.texts[0];
    EXPECT_NE(text.find("'" + base + "T\\Src' を圧縮しました"), std::string::npos) << text;
    EXPECT_NE(text.find("圧縮ファイル: " + chosenArchive), std::string::npos) << text;
    EXPECT_NE(text.find("元の 32,000 バイトの "), std::string::npos) << text;
    // The size as the box groups it.
    std::string grouped = size;
    for (int at = static_cast<int>(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(static_cast<size_t>(at), ",");
    EXPECT_NE(text.find("サイズ: " + grouped + " バイト"), std::string::npos) << text;
    CloseMainWindow();
}

// With ごみ箱へ移動 on, compress-then-delete still deletes only what the archive holds,
// with the deletion's own question, and puts nothing in the Recycle Bin.
TEST(CompressResult, CompressThenDeleteKeepsItsOwnDeletionWithTheRecycleBinOn) {
    const std::string base = FixtureRoot("CompressDelete");
    MakeTree(base, {"T\\Src\\a.txt 3000", "T\\Other\\c.txt 10"});
    OpenMainWindow();
    Settings.RecycleBin = 0;
    Settings.LzhDlt = 0;
    ASSERT_EQ(ScanPath(base + "T\\"), 0);
    ASSERT_TRUE(SelectListedRow("Src"));
    chosenArchive = base + "Src.lzh";
    DeleteFileA(chosenArchive.c_str());
    auto dialog = ArchiveSaveDialog;
    ArchiveSaveDialog = SaveAs;
    MessageBoxCatcher boxes;
    boxes.presses = {IDYES, IDOK};   // the deletion's question, then what was made
    Command(CMD_COMPRESSDIR);
    ArchiveSaveDialog = dialog;
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("Src' を削除しますか"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("3,000 バイト  ファイル 1  サブディレクトリ 0"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(boxes.texts[0].find("ごみ箱"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[1].find("を圧縮しました"), std::string::npos) << boxes.texts[1];
    EXPECT_EQ(GetFileAttributesA((base + "T\\Src").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(chosenArchive.c_str()), INVALID_FILE_ATTRIBUTES);
    CloseMainWindow();
}

}  // namespace
