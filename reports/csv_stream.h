// RFC 4180 records of UTF-8 text read from a stream of bytes a block at a time, so that
// what is held is one record, never the file: a byte-order mark skipped, CR LF, LF or CR
// between records, empty lines left out, every field checked to be text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where bytes come from: a file the caller opened, or a text in memory.
struct ByteSource {
    void* context;
    // Up to size bytes into buffer, *got of them; *got is 0 at the end. Returns 0 or the
    // system's error number.
    uint32_t (*Read)(void* context, char* buffer, size_t size, size_t* got);
};

// A source over text, read from *at on (which it moves).
struct TextSource {
    const std::string* text;
    size_t at;
    ByteSource source;
    explicit TextSource(const std::string* text);
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;
};

enum CsvProblem {
    CsvFine,
    CsvCannotRead,   // the source failed
    CsvBadQuote,     // a quoted field left open, or text after its closing quote
    CsvTooLong,      // a field or a record longer than any this format holds
    CsvNotText,      // bytes that are not UTF-8, or a control character (NUL and the like)
};

enum : size_t {
    CsvMaxFieldBytes = 128 * 1024,   // a true path of 32,767 units takes at most 98,301
    CsvMaxFields = 64,
};

class CsvStream {
public:
    explicit CsvStream(const ByteSource& source);
    // The next record into fields, *line the line it begins on; false at the end of the
    // bytes or on a problem (problem() tells, line() is where).
    bool Next(std::vector<std::string>* fields, size_t* line);
    CsvProblem problem() const { return problem_; }
    uint32_t systemError() const { return systemError_; }
    // The line of the problem; at the end, the line after the last.
    size_t line() const { return line_; }
    // Whether the last record Next gave ended with a line end, not with the bytes.
    bool RecordEnded() const { return recordEnded_; }

private:
    bool Ensure(size_t n);
    int Peek();
    int Take();
    bool ReadField(std::string* field);
    bool Fail(CsvProblem problem, size_t line);
    bool CheckText(const std::string& field, size_t firstLine);

    ByteSource source_;
    std::vector<char> block_;
    size_t at_ = 0, end_ = 0;
    bool started_ = false, ended_ = false;
    size_t line_ = 1;
    bool lineOpen_ = false;   // bytes of line_ have been read
    size_t recordLine_ = 1;
    bool recordEnded_ = false;
    CsvProblem problem_ = CsvFine;
    uint32_t systemError_ = 0;
};
