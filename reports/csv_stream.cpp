#include "reports/csv_stream.h"
#include "reports/utf8.h"
#include <cstring>

namespace {

enum : size_t { BlockBytes = 64 * 1024 };

uint32_t ReadText(void* context, char* buffer, size_t size, size_t* got) {
    TextSource* text = static_cast<TextSource*>(context);
    size_t left = text->text->size() - text->at;
    *got = left < size ? left : size;
    std::memcpy(buffer, text->text->data() + text->at, *got);
    text->at += *got;
    return 0;
}

bool IsFieldEnd(int c) { return c < 0 || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

TextSource::TextSource(const std::string* text) : text(text), at(0), source{this, ReadText} {}

CsvStream::CsvStream(const ByteSource& source) : source_(source), block_(BlockBytes) {}

// At least n bytes ahead, unless the source ends or fails first.
bool CsvStream::Ensure(size_t n) {
    while (end_ - at_ < n && !ended_) {
        std::memmove(block_.data(), block_.data() + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
        size_t got = 0;
        uint32_t error = source_.Read(source_.context, block_.data() + end_, block_.size() - end_, &got);
        if (error != 0) {
            problem_ = CsvCannotRead;
            systemError_ = error;
            ended_ = true;
        } else if (got == 0) {
            ended_ = true;
        }
        end_ += got;
    }
    return end_ - at_ >= n;
}

int CsvStream::Peek() { return Ensure(1) ? static_cast<unsigned char>(block_[at_]) : -1; }

int CsvStream::Take() {
    int c = Peek();
    if (c < 0) return c;
    ++at_;
    // CR LF ends one line, and so does a CR alone.
    if (c == '\n' || (c == '\r' && Peek() != '\n')) {
        ++line_;
        lineOpen_ = false;
    } else {
        lineOpen_ = true;
    }
    return c;
}

bool CsvStream::Fail(CsvProblem problem, size_t line) {
    if (problem_ == CsvFine) {
        problem_ = problem;
        line_ = line;
    }
    return false;
}

// Text is UTF-8 without control characters other than tab and line ends; a bad byte is
// told by its own line, which in a quoted field may be below the field's first.
bool CsvStream::CheckText(const std::string& field, size_t firstLine) {
    size_t bad = Utf8Prefix(field.data(), field.size());
    for (size_t i = 0; i < bad; ++i) {
        unsigned char b = static_cast<unsigned char>(field[i]);
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n') bad = i;
    }
    if (bad == field.size()) return true;
    size_t line = firstLine;
    for (size_t i = 0; i < bad; ++i)
        if (field[i] == '\n' || (field[i] == '\r' && field[i + 1] != '\n')) ++line;
    return Fail(CsvNotText, line);
}

bool CsvStream::ReadField(std::string* field) {
    field->clear();
    const size_t firstLine = line_;
    if (Peek() == '"') {
        Take();
        for (;;) {
            int c = Take();
            if (c < 0) return problem_ == CsvFine ? Fail(CsvBadQuote, recordLine_) : false;
            if (c == '"') {
                if (Peek() != '"') break;
                Take();
            }
            field->push_back(static_cast<char>(c));
            if (field->size() > CsvMaxFieldBytes) return Fail(CsvTooLong, recordLine_);
        }
        if (!IsFieldEnd(Peek())) return Fail(CsvBadQuote, recordLine_);
    } else {
        // A plain field holds no line end: taken a block's run at a time.
        while (!IsFieldEnd(Peek())) {
            size_t run = at_;
            while (run < end_ && !IsFieldEnd(static_cast<unsigned char>(block_[run]))) ++run;
            field->append(block_.data() + at_, run - at_);
            at_ = run;
            lineOpen_ = true;
            if (field->size() > CsvMaxFieldBytes) return Fail(CsvTooLong, recordLine_);
        }
    }
    if (problem_ != CsvFine) return false;
    return CheckText(*field, firstLine);
}

bool CsvStream::Next(std::vector<std::string>* fields, size_t* line) {
    if (problem_ != CsvFine) return false;
    if (!started_) {
        started_ = true;
        if (Ensure(3) && std::memcmp(block_.data() + at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
    }
    for (;;) {
        if (Peek() < 0) {
            if (problem_ == CsvFine && lineOpen_) ++line_;
            lineOpen_ = false;
            return false;
        }
        recordLine_ = line_;
        // The fields of the last record are read into again: a record then takes no memory
        // of its own once the first ones have grown the strings.
        size_t n = 0;
        for (;;) {
            if (n == CsvMaxFields) return Fail(CsvTooLong, recordLine_);
            if (n == fields->size()) fields->emplace_back();
            if (!ReadField(&(*fields)[n++])) {
                fields->resize(n);
                return false;
            }
            if (Peek() != ',') break;
            Take();
        }
        fields->resize(n);
        recordEnded_ = Peek() == '\r' || Peek() == '\n';
        if (Peek() == '\r') Take();
        if (Peek() == '\n') Take();
        if (problem_ != CsvFine) return false;
        if (fields->size() == 1 && (*fields)[0].empty()) continue;   // an empty line
        *line = recordLine_;
        return true;
    }
}
