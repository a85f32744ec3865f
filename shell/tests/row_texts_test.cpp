// The delete command's questions, byte for byte.
#include "shell/row_texts.h"
#include "shell/recycle_path.h"
#include <gtest/gtest.h>

namespace {

// Only the bytes are grouped by commas: 3456 files stay "3456". The zero case shows that an empty
// tree still gets all three figures.
TEST(DeletionText, TheFiguresStandBelowEachQuestion) {
    const DirFigures tree = {12345678, 3456, 12};
    EXPECT_EQ(FiguresText(tree), "12,345,678 バイト  ファイル 3456  サブディレクトリ 12");
    EXPECT_EQ(FiguresText({0, 0, 0}), "0 バイト  ファイル 0  サブディレクトリ 0");
    EXPECT_EQ(WithFigures("'C:\\WORK\\DOCS' を削除しますか", tree),
              "'C:\\WORK\\DOCS' を削除しますか\n\n12,345,678 バイト  ファイル 3456  サブディレクトリ 12");
    EXPECT_EQ(RecycleQuestion("C:\\WORK\\表", tree),
              "'C:\\WORK\\表' をごみ箱へ移動しますか\n\n12,345,678 バイト  ファイル 3456  サブディレクトリ 12");
}

// Each reason is paired with a state of the directory: the first two leave it whole, the third has
// lost part of it.
TEST(DeletionText, ARefusalSaysWhyAndWhatStandsWhere) {
    // part is lower than before in every figure, as after a move that stopped midway.
    const DirFigures before = {5000, 30, 2}, part = {1000, 10, 1};
    // The closing blank line is the one WithFigures puts before the figures, so each expected text
    // goes straight on with them.
    const std::string ask = "\n\nごみ箱を使わずに完全に削除しますか（元に戻せません）\n\n";
    struct Case {
        RecycleRefusal why;
        uint32_t error;
        // These figures choose the sentence on what is left and also stand at the end, so the
        // MoveFailed row closes with 1,000 bytes and not 5,000.
        DirFigures now;
        std::string text;
    } cases[] = {
        {ShellCannotName, 0, before,
         "'C:\\W\\D.' はごみ箱へ移動できませんでした。\nパスが長すぎるか、ごみ箱が別のものと取り違える名前を含んでいます。\n"
         "ディレクトリは元の場所にそのまま残っています。" + ask + "5,000 バイト  ファイル 30  サブディレクトリ 2"},
        {BinRefused, 0, before,
         "'C:\\W\\D.' はごみ箱へ移動できませんでした。\nこのドライブのごみ箱が受け取りませんでした。\n"
         "ディレクトリは元の場所にそのまま残っています。" + ask + "5,000 バイト  ファイル 30  サブディレクトリ 2"},
        {MoveFailed, 32, part,
         "'C:\\W\\D.' はごみ箱へ移動できませんでした。\n移動に失敗しました（エラー 32）。\n"
         "ディレクトリの一部はごみ箱へ移り、残りが元の場所にあります（ファイル 30 のうち 10）。" + ask +
             "1,000 バイト  ファイル 10  サブディレクトリ 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecycleRefusedQuestion("C:\\W\\D.", c.why, c.error, before, c.now), c.text);
}

// The share is of the bytes counted in the directory: 1536 / 12288 = 0.125, shown with two
// decimals. A directory of 0 bytes must give 0.00%, not a failed division.
TEST(ArchiveText, WhereTheArchiveIsItsSizeAndItsShare) {
    EXPECT_EQ(ArchiveMadeText("C:\\WORK\\SRC", "C:\\WORK\\SRC.lzh", 1536, 12288),
              "'C:\\WORK\\SRC' を圧縮しました。\n\n圧縮ファイル: C:\\WORK\\SRC.lzh\n"
              "サイズ: 1,536 バイト（元の 12,288 バイトの 12.50%）");
    // An empty directory packs into an archive of its own header: no share to give.
    EXPECT_EQ(ArchiveMadeText("C:\\E", "D:\\E.lzh", 22, 0),
              "'C:\\E' を圧縮しました。\n\n圧縮ファイル: D:\\E.lzh\nサイズ: 22 バイト（元の 0 バイトの 0.00%）");
}

// The rows cover both accepted forms, drive and network, then each ground for refusal, and last
// the length limit from both sides: 3 units of "C:\" plus 256 make 259, the longest taken, and 257
// make 260, refused.
TEST(RecyclePath, TheShellIsHandedOnlyPathsItNamesExactly) {
    struct Case {
        std::u16string path;
        bool taken;
    } cases[] = {
        {u"C:\\WORK\\DOCS", true},
        {u"C:\\WORK\\café ü", true},
        {u"\\\\server\\share\\DOCS", true},
        {u"C:\\WORK\\DOCS.", false},          // parsed as C:\WORK\DOCS
        {u"C:\\WORK\\DOCS \\sub", false},    // a blank ends a name on the way
        {u"C:\\WORK\\.\\DOCS", false},
        {u"C:\\WORK\\*", false},
        {u"C:\\WORK\\a?b", false},
        {u"\\\\?\\C:\\WORK\\DOCS", false},   // the shell takes no long form
        {u"WORK\\DOCS", false},                 // nor a relative path
        {u"C:\\" + std::u16string(255, u'n'), true},   // 258 units
        {u"C:\\" + std::u16string(256, u'n'), true},   // 259: with the terminator, MAX_PATH
        {u"C:\\" + std::u16string(257, u'n'), false},
    };
    // The length labels a failure, which tells the long rows apart.
    for (const Case& c : cases) EXPECT_EQ(ShellNamesExactly(c.path), c.taken) << c.path.size();
}

}  // namespace
