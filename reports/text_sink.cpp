/*
 * Gathers report text in the writer's pending string and hands it to the sink in large pieces;
 * whatever stays below PieceBytes leaves only with a closing SinkFlush.
 */
#include "reports/text_sink.h"
#include <cstring>

namespace {
const size_t PieceBytes = 1 << 16;
}

void SinkPut(SinkWriter* writer, const char* bytes, size_t n) {
    if (writer->failed) return;
    writer->pending.append(bytes, n);
    if (writer->pending.size() >= PieceBytes) SinkFlush(writer);
}

void SinkPut(SinkWriter* writer, const char* text) { SinkPut(writer, text, std::strlen(text)); }

void SinkPut(SinkWriter* writer, const std::string& text) { SinkPut(writer, text.data(), text.size()); }

bool SinkFlush(SinkWriter* writer) {
    if (!writer->failed && !writer->pending.empty() &&
        !writer->sink->Put(writer->sink->context, writer->pending.data(), writer->pending.size()))
        writer->failed = true;
    // Cleared after a failure too, so refused bytes are not retried.
    writer->pending.clear();
    return !writer->failed;
}
