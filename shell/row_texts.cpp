/*
 * Builds the Japanese message texts for deleting, recycling and compressing a directory. The
 * questions end in the same block of figures, since they all pass through WithFigures, which sets
 * a blank line before what FiguresText returns. The functions keep no state and only return
 * strings; showing them and acting on the answer is left to the caller.
 */
#include "shell/row_texts.h"
#include "view/format.h"
#include <cstdio>

const char DeletionCaption[] = "ディレクトリ削除";

std::string FiguresText(const DirFigures& figures) {
    char bytes[FormatBufferSize];
    FormatDecimal(figures.bytes, true, bytes);
    return std::string(bytes) + " バイト  ファイル " + std::to_string(figures.files) + "  サブディレクトリ " +
           std::to_string(figures.subdirs);
}

std::string WithFigures(const std::string& question, const DirFigures& figures) {
    return question + "\n\n" + FiguresText(figures);
}

std::string RecycleQuestion(const std::string& path, const DirFigures& figures) {
    return WithFigures("'" + path + "' をごみ箱へ移動しますか", figures);
}

std::string RecycleRefusedQuestion(const std::string& path, RecycleRefusal why, uint32_t error,
                                   const DirFigures& before, const DirFigures& now) {
    // The text grows in order: the refusal, its reason, what still stands, then the offer to
    // delete. The error number is used only for MoveFailed.
    std::string text = "'" + path + "' はごみ箱へ移動できませんでした。\n";
    switch (why) {
    case ShellCannotName: text += "パスが長すぎるか、ごみ箱が別のものと取り違える名前を含んでいます。\n"; break;
    case BinRefused: text += "このドライブのごみ箱が受け取りませんでした。\n"; break;
    case MoveFailed: text += "移動に失敗しました（エラー " + std::to_string(error) + "）。\n"; break;
    }
    // The directory counts as untouched only when all three figures agree; with 30 files before
    // and 10 now, the other branch reports 10 left of 30.
    if (now.bytes == before.bytes && now.files == before.files && now.subdirs == before.subdirs)
        text += "ディレクトリは元の場所にそのまま残っています。";
    else
        text += "ディレクトリの一部はごみ箱へ移り、残りが元の場所にあります（ファイル " + std::to_string(before.files) +
                " のうち " + std::to_string(now.files) + "）。";
    return WithFigures(text + "\n\nごみ箱を使わずに完全に削除しますか（元に戻せません）", now);
}

std::string ArchiveMadeText(const std::string& path, const std::string& archive, uint64_t archiveBytes,
                            uint64_t directoryBytes) {
    char size[FormatBufferSize], whole[FormatBufferSize], share[32];
    FormatDecimal(archiveBytes, true, size);
    FormatDecimal(directoryBytes, true, whole);
    // The share is archive over directory: 1536 of 12288 bytes gives "12.50%".
    std::snprintf(share, sizeof share, "%3.2f%%", RatioPercent(archiveBytes, directoryBytes));
    return "'" + path + "' を圧縮しました。\n\n圧縮ファイル: " + archive + "\nサイズ: " + size + " バイト（元の " + whole +
           " バイトの " + share + "）";
}
