// Where a report that is written as it is built goes: a file, standard output, or a
// test's string. Text is collected and passed on in large pieces.
#pragma once
#include <cstddef>
#include <string>

struct TextSink {
    void* context;
    // False when the bytes could not be written; nothing more is then passed on.
    bool (*Put)(void* context, const char* bytes, size_t n);
};

struct SinkWriter {
    const TextSink* sink;
    std::string pending;
    bool failed = false;
};

void SinkPut(SinkWriter* writer, const char* bytes, size_t n);
void SinkPut(SinkWriter* writer, const char* text);
void SinkPut(SinkWriter* writer, const std::string& text);
// Passes on what is pending; false when anything written so far has failed.
bool SinkFlush(SinkWriter* writer);
