#include "engine/work_names.h"

namespace {

const char16_t Suffix[] = u".tmp";
enum : size_t { HexUnits = 8, SuffixUnits = 4 };

void AppendHex(TrueText* text, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) text->push_back(u"0123456789abcdef"[(value >> shift) & 0xF]);
}

bool ReadHex(const char16_t* p, uint32_t* value) {
    *value = 0;
    for (size_t i = 0; i < HexUnits; ++i) {
        uint32_t digit;
        if (p[i] >= u'0' && p[i] <= u'9') digit = p[i] - u'0';
        else if (p[i] >= u'a' && p[i] <= u'f') digit = p[i] - u'a' + 10;
        else return false;
        *value = (*value << 4) | digit;
    }
    return true;
}

bool Equal(const char16_t* p, const char16_t* text, size_t units) {
    for (size_t i = 0; i < units; ++i)
        if (p[i] != text[i]) return false;
    return true;
}

size_t Units(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

}  // namespace

TrueText WorkName(const char16_t* prefix, uint32_t process, uint32_t serial) {
    TrueText name = prefix;
    AppendHex(&name, process);
    name.push_back(u'-');
    AppendHex(&name, serial);
    name += Suffix;
    return name;
}

bool IsWorkName(const char16_t* prefix, const char16_t* name, size_t units, uint32_t* process) {
    const size_t head = Units(prefix);
    uint32_t serial = 0;
    return units == head + 2 * HexUnits + 1 + SuffixUnits && Equal(name, prefix, head) &&
           ReadHex(name + head, process) && name[head + HexUnits] == u'-' &&
           ReadHex(name + head + HexUnits + 1, &serial) && Equal(name + units - SuffixUnits, Suffix, SuffixUnits);
}
