/*
 * Gives the archive tests their surroundings: a scratch directory, trees written into it and read
 * back, shell commands with their output, and repeatable file contents. A test usually writes a
 * tree below a TempDir, runs the writer, then compares what ReadTree or ReadWhole finds. Paths put
 * into shell commands here go through Quote first, so spaces and quotes in names survive.
 */
#include "unlha32/tests/lha_fixture.h"

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/unlha32-test.XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer with its own terminating
    // zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    path = mkdtemp(name.data()) ? name.data() : "";
}

TempDir::~TempDir() {
    // The chmod comes first because rm cannot empty a directory it may not write to or enter. An
    // empty path means no directory was made, so nothing is removed.
    if (!path.empty()) std::system(("chmod -R u+rwx " + Quote(path) + "; rm -rf " + Quote(path)).c_str());
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    // A quote cannot be escaped inside single quotes, so it closes the text, adds an escaped quote
    // and reopens: a'b becomes 'a'\''b'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void WriteTree(const std::string& root, const std::vector<TreeFile>& files) {
    for (const TreeFile& f : files) {
        std::string full = root + "/" + f.path;
        std::string dir = f.path.back() == '/' ? full : full.substr(0, full.find_last_of('/'));
        std::system(("mkdir -p " + Quote(dir)).c_str());
        if (f.path.back() == '/') continue;
        std::ofstream out(full, std::ios::binary);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    }
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Cp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // Code page 932 takes at most two bytes per character, so this is room enough. iconv counts
    // room down, and the size less what remains is the length written.
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = &out[0];
    size_t left = utf8.size(), room = out.size();
    size_t r = iconv(cd, &in, &left, &to, &room);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return "(no code page 932 form)";
    out.resize(out.size() - room);
    return out;
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link also exists.
    return lstat(path.c_str(), &st) == 0;
}

namespace {

// rel is empty or ends in '/', so names can be appended directly. A link to a directory is listed
// as a file and not entered, which keeps the walk from looping. A directory that cannot be opened
// adds nothing.
void Collect(const std::string& root, const std::string& rel, std::vector<TreeFile>& out) {
    DIR* d = opendir((root + "/" + rel).c_str());
    if (!d) return;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string r = rel + name;
        struct stat st;
        lstat((root + "/" + r).c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            out.push_back({r + "/", ""});
            Collect(root, r + "/", out);
        } else {
            out.push_back({r, ReadWhole(root + "/" + r)});
        }
    }
    closedir(d);
}

}  // namespace

std::vector<TreeFile> ReadTree(const std::string& root) {
    std::vector<TreeFile> out;
    Collect(root, "", out);
    // readdir promises no order; sorting lets two trees be compared.
    std::sort(out.begin(), out.end(), [](const TreeFile& a, const TreeFile& b) { return a.path < b.path; });
    return out;
}

int RunCommand(const std::string& command, std::string* output) {
    output->clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output->append(buf, n);
    int status = pclose(p);
    // A command ended by a signal has no exit status and gives -1, as a failed popen does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

std::string RepetitiveText(size_t n) {
    std::string s;
    std::mt19937 rng(7);
    const char* words[] = {"directory ", "cluster ", "gap ", "size ", "total ", "\r\n", "0123 ", "scan "};
    while (s.size() < n) s += words[rng() % 8];
    // The last word may overshoot, so the text is cut to exactly n bytes.
    s.resize(n);
    return s;
}
