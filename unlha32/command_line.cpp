#include "unlha32/command_line.h"

#include <cctype>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipBlanks(const char* p) {
    while (*p && IsBlank(*p)) p++;
    return p;
}

// A quoted or bare word starting at p; *p moves past it. Double-byte characters
// need no care here: neither a blank nor a quotation mark is ever a trail byte.
std::string Word(const char** p) {
    const char* s = *p;
    std::string w;
    if (*s == '"') {
        s++;
        while (*s && *s != '"') w += *s++;
        if (*s == '"') s++;
    } else {
        while (*s && !IsBlank(*s)) w += *s++;
    }
    *p = s;
    return w;
}

// The value after w: quoted, or up to the blank before the next quoted word, or to the next blank.
std::string WorkDirValue(const char** p) {
    const char* s = *p;
    if (*s == '"') return Word(p);
    const char* end;
    const char* quote = std::strstr(s, " \"");
    if (std::strchr(s, '"') && quote) {
        end = quote;
    } else {
        end = s;
        while (*end && !IsBlank(*end)) end++;
    }
    std::string w(s, end);
    while (!w.empty() && IsBlank(w.back())) w.pop_back();
    *p = end;
    return w;
}

bool Switches(const char** p, ArchiveJob* job, std::string* error) {
    const char* s = *p + 1;
    while (*s && !IsBlank(*s)) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*s++)));
        if (c == 'w') {
            // An empty value (-w"" or -w before a blank) means beside the archive.
            job->workDir = WorkDirValue(&s);
            break;
        }
        if (c == 'r' || c == 'x') {
            // Recursion and paths are always kept; the level digits are accepted as given.
            while (std::isdigit(static_cast<unsigned char>(*s)) || *s == '+' || *s == '-') s++;
            continue;
        }
        *error = std::string("unknown switch: ") + c;
        return false;
    }
    *p = s;
    return true;
}

}  // namespace

bool ParseCommandLine(const char* text, ArchiveJob* job, std::string* error) {
    *job = ArchiveJob();
    if (!text) {
        *error = "no command line";
        return false;
    }
    const char* p = SkipBlanks(text);
    std::string command = Word(&p);
    if (command != "a" && command != "A") {
        *error = command.empty() ? "no command" : "unsupported command: " + command;
        return false;
    }
    for (;;) {
        p = SkipBlanks(p);
        if (!*p) break;
        if (*p == '-') {
            if (!Switches(&p, job, error)) return false;
            continue;
        }
        std::string w = Word(&p);
        if (w.empty()) continue;
        if (job->archive.empty()) job->archive = w;
        else job->sources.push_back(w);
    }
    if (job->archive.empty()) {
        *error = "no archive name";
        return false;
    }
    if (job->sources.empty()) {
        *error = "nothing to pack";
        return false;
    }
    return true;
}
