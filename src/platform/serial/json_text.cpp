/*
 * Parses JSON text into a document and turns problems into a JsonTextError that names the place.
 * ParseJsonText runs the library's event parser over tracked iterators; its events go to Builder,
 * which grows the tree from root_ with a stack of the containers still open. The iterators and
 * Builder share one mark for how far the text has been read. When something fails, the offset,
 * reason and JSON pointer are recorded first, and the offset is converted to a line and column
 * just before throwing.
 */
#include "platform/serial/json_text.hpp"

#include <iterator>
#include <unordered_set>
#include <vector>

#include "platform/core/errors.hpp"

namespace Platform {

namespace {

// A character iterator that remembers how far the parser has read, so that problems found while
// building the document (not by the library's lexer) can name their place in the text too.
class TrackedIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedIterator() = default;
    // Copies share the same mark, so it keeps advancing whichever copy the parser moves. A
    // default-constructed iterator has no mark and must not be incremented.
    TrackedIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const { return *at_; }
    TrackedIterator& operator++() {
        ++at_;
        // Moves forward only: an older copy that is incremented later does not pull the mark back.
        if (at_ > *furthest_) *furthest_ = at_;
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedIterator& other) const { return at_ == other.at_; }

  private:
    const char* at_ = nullptr;
    const char** furthest_ = nullptr;
};

struct Problem {
    std::size_t offset = 0;  // bytes read when it was found
    std::string reason;
    std::string pointer;
};

// Builds the document iteratively (the library's own builder would let duplicate keys overwrite
// each other silently).
class Builder {
  public:
    using number_integer_t = JsonValue::number_integer_t;
    using number_unsigned_t = JsonValue::number_unsigned_t;
    using number_float_t = JsonValue::number_float_t;
    using string_t = JsonValue::string_t;
    using binary_t = JsonValue::binary_t;

    Builder(const char* begin, const char** furthest) : begin_(begin), furthest_(furthest) {}

    // The result of an event tells the parser whether to go on: true continues, false stops it.
    // Scalars go on in each case, while key and the two start events can refuse.
    bool null() { return Put(JsonValue(nullptr)); }
    bool boolean(bool b) { return Put(JsonValue(b)); }
    bool number_integer(number_integer_t n) { return Put(JsonValue(n)); }
    bool number_unsigned(number_unsigned_t n) { return Put(JsonValue(n)); }
    bool number_float(number_float_t d, const string_t&) { return Put(JsonValue(d)); }
    bool string(string_t& s) { return Put(JsonValue(std::move(s))); }
    bool binary(binary_t& b) { return Put(JsonValue::binary(std::move(b))); }

    bool start_object(std::size_t) { return Open(JsonValue::object()); }
    bool start_array(std::size_t) { return Open(JsonValue::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Level& level = stack_.back();
        level.key = std::move(k);
        level.keyPending = true;
        // An ordered object has no index, so a set of the keys seen avoids a linear search for
        // each one. The key is marked pending before the check, so that the error points at it:
        // {"a":1,"a":2} fails with pointer "/a".
        if (!level.keys.insert(level.key).second) return Fail("duplicate key '" + level.key + "'");
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string reason = e.what();
        // The library's text reads "[json.exception.parse_error.101] parse error at line 1, column 5:
        // syntax error ..."; the position is computed here for every kind, so keep only the reason.
        if (const auto tag = reason.find("] "); tag != std::string::npos) reason.erase(0, tag + 2);
        if (reason.starts_with("parse error"))
            if (const auto colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        problem_ = {position, std::move(reason), Pointer()};
        return false;
    }

    // An empty reason means no failure, so a recorded problem needs a non-empty one.
    bool failed() const { return !problem_.reason.empty(); }
    const Problem& problem() const { return problem_; }
    JsonValue Take() { return std::move(root_); }

  private:
    struct Level {
        // Points into the tree under root_. It stays valid because new elements are appended to
        // the innermost open container only; a parent cannot grow, and so move its children, until
        // the child's level is closed.
        JsonValue* value;
        std::unordered_set<std::string> keys;
        std::string key;          // an object's latest key
        bool keyPending = false;  // its value is being read
    };

    bool Fail(std::string reason) {
        // The document's own checks get no position from the library, so the bytes read so far
        // stand in for it.
        problem_ = {static_cast<std::size_t>(*furthest_ - begin_), std::move(reason), Pointer()};
        return false;
    }

    // The JSON pointer of the value being read.
    std::string Pointer() const {
        std::string out;
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            const Level& level = stack_[i];
            const bool innermost = i + 1 == stack_.size();
            if (level.value->is_array()) {
                const std::size_t size = level.value->size();
                out += '/';
                // An open child is already an element of its parent, so an outer array's index is
                // size - 1, while the innermost array is about to receive element number size. For
                // [[1,2,? the outer array gives 0 and the inner one 2, hence "/0/2".
                out += std::to_string(innermost ? size : size - 1);
            } else if (level.keyPending || !innermost) {
                out += '/';
                out += PointerToken(level.key);
            }
        }
        return out;
    }

    // Where the next value goes: the root, the end of an array, or the current key of an object.
    JsonValue* Slot() {
        if (stack_.empty()) return &root_;
        JsonValue& parent = *stack_.back().value;
        if (parent.is_array()) {
            // Adds a null placeholder, which the caller then overwrites with the real value.
            parent.push_back(nullptr);
            return &parent.back();
        }
        // The key is new (checked in key()), so appending keeps the text's order without a lookup.
        Level& level = stack_.back();
        level.keyPending = false;
        auto& members = parent.get_ref<JsonValue::object_t&>();
        // Calls the underlying vector's emplace_back, because the ordered map's own insertion
        // functions first search the existing members for the key.
        members.Container::emplace_back(level.key, nullptr);
        return &members.Container::back().second;
    }

    bool Put(JsonValue value) {
        *Slot() = std::move(value);
        return true;
    }

    bool Open(JsonValue value) {
        // Checked before Slot, which would clear the pending key: the pointer then still names the
        // container that is refused. With 512 levels open, the next one fails.
        if (stack_.size() >= kMaxJsonDepth)
            return Fail("arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        JsonValue* slot = Slot();
        *slot = std::move(value);
        stack_.push_back({slot, {}});
        return true;
    }

    bool Close() {
        // Drops just the bookkeeping; the finished container already sits in its place in the
        // tree.
        stack_.pop_back();
        return true;
    }

    const char* begin_;
    const char** furthest_;
    JsonValue root_;
    std::vector<Level> stack_;
    Problem problem_;
};

// 1-based line and column of the byte at `offset`, counted like the library counts them.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

// The base class is initialised first, so the message is put together from pointer and reason
// before the members below move them away.
JsonTextError::JsonTextError(std::string source, std::size_t line, std::size_t column, std::string pointer,
                             std::string reason)
    : Error((source.empty() ? std::string() : source + ": ") + "malformed JSON at line " +
            std::to_string(line) + ", column " + std::to_string(column) +
            (pointer.empty() ? std::string() : ", in " + pointer) + ": " + reason),
      line_(line),
      column_(column),
      pointer_(std::move(pointer)),
      reason_(std::move(reason)) {}

std::string JsonTextError::Brief() const {
    return "malformed JSON at line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": " +
           reason_;
}

JsonValue ParseJsonText(std::string_view text, std::string_view source) {
    const char* begin = text.data();
    const char* furthest = begin;
    Builder builder(begin, &furthest);
    bool ok = false;
    try {
        ok = JsonValue::sax_parse(TrackedIterator(begin, &furthest),
                                  TrackedIterator(begin + text.size(), &furthest), &builder);
    } catch (const JsonValue::exception& e) {
        // Library exceptions that escape the parser take the same route as reported syntax errors,
        // with the read mark as their position.
        builder.parse_error(static_cast<std::size_t>(furthest - begin), {}, e);
    }
    if (ok && !builder.failed()) return builder.Take();
    const Problem& problem = builder.problem();
    const auto [line, column] = LineAndColumn(text, problem.offset);
    throw JsonTextError(std::string(source), line, column, problem.pointer,
                        problem.reason.empty() ? "unreadable text" : problem.reason);
}

std::string PointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        // One pass over the original characters, so the '~' written for a '/' is not escaped
        // again: "a~/b" becomes "a~0~1b".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string DescribeJsonValue(const JsonValue& value) {
    if (value.is_number()) return value.dump();
    return value.type_name();
}

}  // namespace Platform
