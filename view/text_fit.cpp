#include "view/text_fit.h"
#include "engine/cp932.h"
#include "engine/path932.h"
#include <string>
#include <vector>

namespace {

const char Ellipsis[] = "…";

}  // namespace

bool FitText932(const char* text, int32_t width, MeasureTextFn measure, void* context, char* out, size_t size) {
    if (size == 0) return false;
    if (measure(context, text) <= width) {
        if (CopyWholeChars932(out, size, text)) return false;
    }
    // Where each character ends; the widths of the starts grow with their length, so the
    // longest start that fits is found by halving.
    std::vector<size_t> ends;
    for (const char* p = text; *p;) {
        p = NextChar932(p);
        ends.push_back(static_cast<size_t>(p - text));
    }
    const size_t room = size > sizeof Ellipsis ? size - sizeof Ellipsis : 0;
    std::string start;
    size_t low = 0, high = ends.size();   // low characters fit; more than high never do
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        start.assign(text, ends[mid - 1]);
        start += Ellipsis;
        if (ends[mid - 1] <= room && measure(context, start.c_str()) <= width) low = mid;
        else high = mid - 1;
    }
    start.assign(text, low > 0 ? ends[low - 1] : 0);
    if (low > 0 || measure(context, Ellipsis) <= width) start += Ellipsis;
    CopyWholeChars932(out, size, start.c_str());
    return true;
}
