// Compression ratio and speed of the archive writer beside gzip -6 on the same files:
//   bench_lha [directory]   (default: a mixed tree of /usr/share/doc and /usr/bin)
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"

namespace {

// The files the archive packs: links to directories are left out.
void CollectFiles(const std::string& dir, std::vector<std::string>& out) {
    // Recurses depth first and appends to out, so one vector gathers the whole tree. A directory
    // that cannot be opened adds nothing and raises no error.
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string p = dir + "/" + name;
        struct stat link, target;
        // Both calls are needed: stat follows a link and tells what it leads to, lstat tells
        // whether the entry is itself a link. A dangling link fails stat and is skipped.
        if (lstat(p.c_str(), &link) != 0 || stat(p.c_str(), &target) != 0) continue;
        if (S_ISDIR(target.st_mode)) {
            // Not following links to directories also keeps a link to a parent from recursing
            // without end. A link to a file is still collected under its own path.
            if (!S_ISLNK(link.st_mode)) CollectFiles(p, out);
        } else {
            out.push_back(p);
        }
    }
    closedir(d);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    const ArcFs& fs = PosixArcFs();
    // The process number keeps runs at the same time apart.
    std::string tmp = "/tmp/bench_lha." + std::to_string(getpid());
    std::string tree = argc > 1 ? argv[1] : tmp + "/tree";
    if (argc <= 1) {
        std::system(("mkdir -p " + tree + " && cp -r /usr/share/doc " + tree + "/doc 2>/dev/null; "
                     "mkdir -p " + tree + "/bin && cp /usr/bin/[a-f]* " + tree + "/bin 2>/dev/null").c_str());
    } else {
        std::system(("mkdir -p " + tmp).c_str());
    }
    std::vector<std::string> files;
    CollectFiles(tree, files);
    // Reading everything up front serves twice: the bytes become gzip's input, and the reading
    // brings the files into the page cache before the archive run is timed.
    std::vector<char> all;
    for (const std::string& f : files) {
        FILE* in = std::fopen(f.c_str(), "rb");
        if (!in) continue;
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) all.insert(all.end(), buf, buf + n);
        std::fclose(in);
    }

    // Ours: the whole tree into one archive (files read from the warm cache).
    ArchiveJob job{tmp + "/bench.lzh", tmp, {tree}};
    std::string error;
    auto t0 = std::chrono::steady_clock::now();
    int r = WriteArchive(fs, job, &error);
    double lhaTime = Seconds(t0);
    if (r != ArchiveOk) {
        std::fprintf(stderr, "archive failed: %s\n", error.c_str());
        return 1;
    }
    struct stat st;
    stat(job.archive.c_str(), &st);
    double lhaSize = static_cast<double>(st.st_size);

    // gzip -6 on the same bytes, through a pipe.
    std::string gz = tmp + "/bench.gz";
    t0 = std::chrono::steady_clock::now();
    FILE* pipe = popen(("gzip -6 -c > " + gz).c_str(), "w");
    std::fwrite(all.data(), 1, all.size(), pipe);
    // pclose waits for gzip to exit, so both the time and the size of its output must be taken
    // after it.
    pclose(pipe);
    double gzTime = Seconds(t0);
    stat(gz.c_str(), &st);
    double gzSize = static_cast<double>(st.st_size);

    double mb = all.size() / 1048576.0;
    std::printf("tree: %s (%zu files, %.1f MiB)\n", tree.c_str(), files.size(), mb);
    std::printf("%-10s %12s %8s %10s\n", "", "bytes", "ratio", "MiB/s");
    std::printf("%-10s %12.0f %7.2f%% %10.1f\n", "lh5", lhaSize, 100 * lhaSize / all.size(), mb / lhaTime);
    std::printf("%-10s %12.0f %7.2f%% %10.1f\n", "gzip -6", gzSize, 100 * gzSize / all.size(), mb / gzTime);
    // Both speeds divide the same mb, so their quotient is gzTime / lhaTime: 2 s against gzip's 3
    // s prints 1.500. A size below 1 means the archive is the smaller.
    std::printf("lh5/gzip: size %.3f, speed %.3f\n", lhaSize / gzSize, (mb / lhaTime) / (mb / gzTime));
    // Removes the outputs and the copied default tree, which lies inside tmp; a directory given as
    // argument is only read.
    std::system(("rm -rf " + tmp).c_str());
    return 0;
}
