/*
 * Makes and reads the names of kept scan files and chooses which files to give up, from names,
 * times and sizes alone, without touching a file. KeptScanName and ParseKeptScanName share Hex,
 * Suffix and the unit counts, so a change to the name's form must reach both. KeptScansToRemove
 * returns places in the caller's list and leaves the removing to the caller.
 */
#include "reports/kept_scans.h"
#include <algorithm>

namespace {

const char16_t Hex[] = u"0123456789abcdef";
const char16_t Suffix[] = u".csv";
// "xxxxxxxx-yyyymmdd-hhmmss-mmm.csv"
enum : size_t { HashUnits = 8, TimeUnits = 19, NameUnits = HashUnits + 1 + TimeUnits + 4 };

// Filled from the last digit back, so 7 in two digits gives 07 and higher digits that do not fit
// fall away; digits is at most 8, the size of part.
void AppendDigits(TrueText* text, unsigned value, int digits) {
    char16_t part[8];
    for (int i = digits - 1; i >= 0; --i, value /= 10) part[i] = static_cast<char16_t>(u'0' + value % 10);
    text->append(part, static_cast<size_t>(digits));
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

uint32_t KeptRootHash(const std::string& rootUtf8) {
    // FNV-1a: the same on every build, unlike std::hash, so that names stay found.
    uint32_t hash = 2166136261u;
    // Read as unsigned, since a sign-extended byte from 0x80 up would change the hash.
    for (unsigned char c : rootUtf8) hash = (hash ^ c) * 16777619u;
    return hash;
}

TrueText KeptScanName(uint32_t rootHash, const KeptStamp& s) {
    TrueText name;
    for (int shift = 28; shift >= 0; shift -= 4) name.push_back(Hex[(rootHash >> shift) & 0xF]);
    name.push_back(u'-');
    AppendDigits(&name, s.year, 4);
    AppendDigits(&name, s.month, 2);
    AppendDigits(&name, s.day, 2);
    name.push_back(u'-');
    AppendDigits(&name, s.hour, 2);
    AppendDigits(&name, s.minute, 2);
    AppendDigits(&name, s.second, 2);
    name.push_back(u'-');
    AppendDigits(&name, s.milliseconds, 3);
    name += Suffix;
    return name;
}

bool ParseKeptScanName(const char16_t* name, size_t units, uint32_t* rootHash, std::string* time) {
    // The length comes first: the fixed offsets below rely on it.
    if (units != NameUnits || name[HashUnits] != u'-') return false;
    uint32_t hash = 0;
    for (size_t i = 0; i < HashUnits; ++i) {
        const char16_t* digit = std::find(Hex, Hex + 16, name[i]);
        if (digit == Hex + 16) return false;
        hash = (hash << 4) | static_cast<uint32_t>(digit - Hex);
    }
    const char16_t* t = name + HashUnits + 1;
    std::string text;
    for (size_t i = 0; i < TimeUnits; ++i) {
        const bool dash = i == 8 || i == 15;
        if (dash ? t[i] != u'-' : !IsDigit(t[i])) return false;
        text.push_back(static_cast<char>(t[i]));
    }
    if (!std::equal(Suffix, Suffix + 4, t + TimeUnits)) return false;
    *rootHash = hash;
    *time = text;
    return true;
}

std::vector<size_t> KeptScansToRemove(const std::vector<KeptScan>& scans) {
    std::vector<size_t> byAge(scans.size());
    for (size_t i = 0; i < scans.size(); ++i) byAge[i] = i;
    // Newest first; the name decides between two of one time.
    std::sort(byAge.begin(), byAge.end(), [&](size_t a, size_t b) {
        if (scans[a].time != scans[b].time) return scans[a].time > scans[b].time;
        return scans[a].name > scans[b].name;
    });
    std::vector<bool> removed(scans.size(), false);
    uint32_t ofRoot = 0;
    // Counting runs before sizes are looked at, so an oversized scan still takes one of its root's
    // places.
    for (size_t i : byAge)
        if (scans[i].ofRoot && ++ofRoot > KeptScansPerRoot) removed[i] = true;
    // One that could never fit is no reason to remove all the others.
    for (size_t i : byAge)
        if (scans[i].bytes > KeptScansLimit) removed[i] = true;
    // Scans already marked are left out: 150 MB and 100 MB make 250, and dropping the older brings
    // the rest within 200.
    uint64_t total = 0;
    for (size_t i : byAge)
        if (!removed[i]) total += scans[i].bytes;
    for (auto oldest = byAge.rbegin(); oldest != byAge.rend() && total > KeptScansLimit; ++oldest) {
        if (removed[*oldest]) continue;
        removed[*oldest] = true;
        total -= scans[*oldest].bytes;
    }
    // Newest first, as byAge is.
    std::vector<size_t> out;
    for (size_t i : byAge)
        if (removed[i]) out.push_back(i);
    return out;
}
