// The texts of the commands on a row: the delete command's questions (the deletion's own,
// the move to the Recycle Bin, the offer of the permanent deletion where the Recycle Bin
// cannot take the directory) and what a compression made.
#pragma once
#include <cstdint>
#include <string>

// What the scan counted in a directory's tree.
struct DirFigures {
    uint64_t bytes;
    uint32_t files, subdirs;
};

// The caption of every question of the delete command.
extern const char DeletionCaption[];

// "12,345 バイト  ファイル 67  サブディレクトリ 8": bytes grouped, counts not.
std::string FiguresText(const DirFigures& figures);

// The deletion's question (its first line as the deletion asks it) with the figures below.
std::string WithFigures(const std::string& question, const DirFigures& figures);

// "'path' をごみ箱へ移動しますか" with the figures.
std::string RecycleQuestion(const std::string& path, const DirFigures& figures);

// Why the Recycle Bin did not take a directory.
enum RecycleRefusal {
    ShellCannotName,   // too long a path, or a name the shell would take for another
    BinRefused,        // the drive has no Recycle Bin, or it will not take the tree
    MoveFailed,        // the shell's move failed with an error
};

// Says that path was not moved and why (error: the system's number, for MoveFailed), what
// stands where (before: the figures the scan counted; now: those of what stands there
// now, fewer when part of it went), and asks whether to delete it for ever instead.
std::string RecycleRefusedQuestion(const std::string& path, RecycleRefusal why, uint32_t error,
                                   const DirFigures& before, const DirFigures& now);

// What a compression made: where the archive is, its size and its share of the bytes the
// scan counted in the directory.
std::string ArchiveMadeText(const std::string& path, const std::string& archive, uint64_t archiveBytes,
                            uint64_t directoryBytes);
