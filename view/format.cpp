#include "view/format.h"
#include <cstdio>
#include <cstring>

void FormatDecimal(uint64_t value, bool grouped, char* out) {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char* p = out;
    for (int k = n - 1; k >= 0; --k) {
        *p++ = digits[k];
        if (grouped && k > 0 && k % 3 == 0) *p++ = ',';
    }
    *p = '\0';
}

uint64_t RoundHalfUp(double x) {
    if (!(x > 0.0)) return 0;                         // also NaN
    if (x >= 18446744073709551616.0) return UINT64_MAX;
    uint64_t whole = static_cast<uint64_t>(x);
    // x - whole is exact, so the first decimal digit is 5 or more exactly when it is >= 0.5;
    // x * 10 would round and, in 32 bits, overflow above 2^31 / 10.
    return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

namespace {

// The byte count in single precision, then divided in double: the float step
// decides the last digit shown for counts above 2^24.
double ScaledSingle(uint64_t bytes, double divisor) {
    float s = static_cast<float>(bytes);
    return static_cast<double>(s) / divisor;
}

void AppendText(char* out, const char* suffix) { std::strcat(out, suffix); }

}  // namespace

void FormatSizeCell(uint64_t bytes, int unit, char* out) {
    if (unit == UnitKiloByte) {
        FormatDecimal(RoundHalfUp(ScaledSingle(bytes, 1024.0)), true, out);
        AppendText(out, "K");
    } else if (unit == UnitMegaByte) {
        FormatDecimal(RoundHalfUp(ScaledSingle(bytes, 1048576.0)), true, out);
        AppendText(out, "M");
    } else {
        FormatDecimal(bytes, true, out);
    }
}

void FormatChangeCell(int64_t change, bool isNew, int unit, char* out) {
    if (isNew) {
        std::strcpy(out, "new");
        return;
    }
    const uint64_t magnitude = change < 0 ? 0 - static_cast<uint64_t>(change) : static_cast<uint64_t>(change);
    out[0] = change > 0 ? '+' : '-';
    FormatSizeCell(magnitude, unit, change != 0 ? out + 1 : out);
}

float RatioPercent(uint64_t value, uint64_t base) {
    if (base == 0) return 0.0f;
    return static_cast<float>(ScaledSingle(value, static_cast<double>(base)) * 100.0);
}

void FormatScaledSize(uint64_t bytes, char* out) {
    static const double kilo = 1024.0, mega = kilo * 1024.0, giga = mega * 1024.0, tera = giga * 1024.0;
    // The unit is chosen before rounding, so 1,048,500 bytes show as 1024KB.
    if (ScaledSingle(bytes, kilo) < 1.0) {
        FormatDecimal(bytes, false, out);
        AppendText(out, "B");
    } else if (ScaledSingle(bytes, mega) < 1.0) {
        FormatDecimal(RoundHalfUp(ScaledSingle(bytes, kilo)), false, out);
        AppendText(out, "KB");
    } else if (ScaledSingle(bytes, giga) < 1.0) {
        FormatDecimal(RoundHalfUp(ScaledSingle(bytes, mega)), false, out);
        AppendText(out, "MB");
    } else if (ScaledSingle(bytes, tera) < 1.0) {
        FormatDecimal(RoundHalfUp(ScaledSingle(bytes, giga)), false, out);
        AppendText(out, "GB");
    } else {
        FormatDecimal(RoundHalfUp(ScaledSingle(bytes, tera)), false, out);
        AppendText(out, "TB");
    }
}

void FormatDriveLine(char drive, uint64_t cluster, uint64_t capacity, uint64_t freeBytes, char* line, size_t size) {
    // A drive that reports no capacity shows 0.00% rather than dividing by zero.
    float share = 0.0f;
    if (capacity != 0) {
        share = static_cast<float>(ScaledSingle(freeBytes, static_cast<double>(capacity)));
        share = static_cast<float>(share * 100.0);
    }
    char freeText[FormatBufferSize], totalText[FormatBufferSize], clusterText[FormatBufferSize];
    FormatScaledSize(freeBytes, freeText);
    FormatScaledSize(capacity, totalText);
    FormatDecimal(cluster, true, clusterText);
    std::snprintf(line, size, "ﾄﾞﾗｲﾌﾞ：%c  ｸﾗｽﾀｻｲｽﾞ：%sB  空容量：%s  全容量：%s  未使用比率：%3.2f%%", drive,
                  clusterText, freeText, totalText, static_cast<double>(share));
}
