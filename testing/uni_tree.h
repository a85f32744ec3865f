// A tree whose names code page 932 cannot all hold: five directories beside each other,
// each with one file of a size of its own, so that a row's numbers tell which one it
// counted. text is the name as a row shows it, a "?" for each missing character.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct UniDirectory {
    const char16_t* name;
    const char* text;
    uint64_t size;
};

inline const UniDirectory UniTree[] = {
    {u"café", "caf?", 1000}, {u"cafe", "cafe", 3000}, {u"한글", "??", 2000},
    {u"emoji😀", "emoji?", 4000}, {u"ok", "ok", 5000},
};

// The lines that make it below prefix: u"<prefix><name>\f.dat <size>".
inline std::vector<std::u16string> UniTreeLines(const std::u16string& prefix) {
    std::vector<std::u16string> lines;
    for (const UniDirectory& d : UniTree) {
        std::string size = std::to_string(d.size);
        lines.push_back(prefix + d.name + u"\\f.dat " + std::u16string(size.begin(), size.end()));
    }
    return lines;
}
