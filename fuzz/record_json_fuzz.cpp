// Records to JSON text and back. Every input is used twice:
//  - as text read into a record: only our error may come out, a refused text leaves the record as it
//    was, and a record that was read writes a text that reads back as the same record;
//  - as the bytes a record is built from: a record writes unless it holds a number JSON cannot
//    carry or text that is not UTF-8, and what was written reads back as the same record.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/serial/record_json.hpp"

namespace {

using namespace Platform;

// The fixed underlying type makes every 16-bit value a valid Tier, so MakeEntry may cast any
// number to it, named or not.
enum class Tier : std::int16_t { None = 0, Bronze = 1, Gold = 7 };

struct Cost {
    std::string currency;
    std::int64_t amount = 0;
    std::uint8_t level = 0;
    template <class V>
    void Reflect(V& v) {
        v("currency", currency);
        v("amount", amount);
        v("level", level);
    }
    bool operator==(const Cost&) const = default;
};

// Covers integers of several widths and signs, floats, text, an enum, a nested record and lists,
// one of them a list of lists. A new member must go into Reflect and into Builder::MakeEntry: the
// defaulted == compares it at once, so if it is filled but not reflected, the round trip reports a
// difference.
struct Entry {
    bool owned = false;
    int count = 0;
    unsigned stock = 0;
    std::int8_t small = 0;
    std::uint64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string name;
    Tier tier = Tier::None;
    Cost price;
    std::vector<Cost> costs;
    std::vector<float> curve;
    std::vector<std::string> tags;
    std::vector<std::vector<int>> grid;
    template <class V>
    void Reflect(V& v) {
        v("owned", owned);
        v("count", count);
        v("stock", stock);
        v("small", small);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("name", name);
        v("tier", tier);
        v("price", price);
        v("costs", costs);
        v("curve", curve);
        v("tags", tags);
        v("grid", grid);
    }
    bool operator==(const Entry&) const = default;
};

// Aborts rather than throws, so that no catch below can swallow a finding and the fuzzer keeps the
// input that caused it.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "record_json: %s\n", what.c_str());
    std::abort();
}

// == treats 0 and -0 as one value; the texts tell them apart.
void ExpectSame(const Entry& a, const Entry& b, const std::string& written, const char* what) {
    if (!(a == b)) Fail(std::string(what) + ": the record read back differs; written: " + written);
    const std::string again = ToJson(b);
    if (again != written)
        Fail(std::string(what) + ": written again differently: " + written + " then " + again);
}

void ReadArbitraryText(std::string_view text) {
    Entry record;
    // Values other than the defaults, so that a reader that clears or half fills the record before
    // it refuses the text is caught by the comparison with the copy.
    record.name = "kept";
    record.costs = {{"coins", 5, 1}};
    const Entry before = record;
    try {
        FromJson(text, record);
    } catch (const Error&) {
        // Only Error counts as a refusal; an exception of another type leaves this function
        // uncaught and ends the run as a finding.
        if (!(record == before)) Fail("a refused text changed the record");
        return;
    }
    std::string written;
    try {
        written = ToJson(record);
    } catch (const Error& e) {
        Fail(std::string("a record that was read does not write: ") + e.what());
    }
    // Starts from the defaults, not from a copy of the record, so that a value the text fails to
    // carry shows up as a difference.
    Entry back;
    try {
        FromJson(written, back);
    } catch (const Error& e) {
        Fail(std::string("what the writer wrote is refused: ") + e.what() + ": " + written);
    }
    ExpectSame(record, back, written, "read, written, read");
}

// ---- records built from bytes

bool ValidUtf8(std::string_view s) {
    // Decodes strictly, since this result decides whether the writer is expected to refuse the
    // text: i stands on a lead byte, extra is the number of continuation bytes and code gathers
    // the payload bits.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte is at i + extra and must lie inside the text: a three-byte
        // lead at index 0 of a two-byte text gives 0 + 2 >= 2 and is rejected.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // The smallest code point that needs each length, indexed by extra. The bytes C0 80 decode
        // to 0, below 0x80, so this overlong form is rejected, as are surrogates and values above
        // 0x10FFFF.
        static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Consumes the input in a fixed order, so the same bytes give the same record. The flag writable
// only goes from true to false, and it holds for the whole record only once MakeEntry has
// returned.
struct Builder {
    FuzzedDataProvider& in;
    bool writable = true;  // false once a member holds what JSON text cannot carry

    float Float() {
        // Taking the raw bits reaches NaN, the infinities, subnormals and negative zero; the first
        // two clear writable.
        const float f = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
        writable = writable && std::isfinite(f);
        return f;
    }
    double Double() {
        const double d = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
        writable = writable && std::isfinite(d);
        return d;
    }
    // Mostly well-formed text (every code point, escapes included); sometimes raw bytes.
    std::string Text() {
        std::string s;
        // One value in eight takes the raw branch. Once the input is used up the provider returns
        // the low bound, 0, so the text is then empty, which is valid and leaves writable alone.
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            s = in.ConsumeRandomLengthString(32);
            writable = writable && ValidUtf8(s);
            return s;
        }
        const int n = in.ConsumeIntegralInRange(0, 12);
        for (int k = 0; k < n; ++k) {
            std::uint32_t c = in.ConsumeIntegralInRange<std::uint32_t>(0, 0x10FFFF);
            // Surrogates have no valid UTF-8 form and would break the promise that this branch
            // yields writable text; the quote put in their place needs escaping in JSON.
            if (c >= 0xD800 && c <= 0xDFFF) c = '"';
            if (c < 0x80) {
                s += static_cast<char>(c);
            } else if (c < 0x800) {
                // Six payload bits go into each continuation byte and the rest into the lead: 0xE9
                // becomes C3 A9, and in the three-byte branch 0x20AC becomes E2 82 AC.
                s += static_cast<char>(0xC0 | (c >> 6));
                s += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                s += static_cast<char>(0xE0 | (c >> 12));
                s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                s += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                s += static_cast<char>(0xF0 | (c >> 18));
                s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                s += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return s;
    }
    Cost MakeCost() {
        Cost c;
        c.currency = Text();
        c.amount = in.ConsumeIntegral<std::int64_t>();
        c.level = in.ConsumeIntegral<std::uint8_t>();
        return c;
    }
    Entry MakeEntry() {
        Entry e;
        e.owned = in.ConsumeBool();
        e.count = in.ConsumeIntegral<int>();
        e.stock = in.ConsumeIntegral<unsigned>();
        e.small = in.ConsumeIntegral<std::int8_t>();
        e.big = in.ConsumeIntegral<std::uint64_t>();
        e.ratio = Float();
        e.precise = Double();
        e.name = Text();
        // Mostly yields numbers without an enumerator, which must still survive the round trip.
        e.tier = static_cast<Tier>(in.ConsumeIntegral<std::int16_t>());
        e.price = MakeCost();
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) e.costs.push_back(MakeCost());
        for (int n = in.ConsumeIntegralInRange(0, 4); n > 0; --n) e.curve.push_back(Float());
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) e.tags.push_back(Text());
        for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
            std::vector<int> row;
            for (int m = in.ConsumeIntegralInRange(0, 3); m > 0; --m)
                row.push_back(in.ConsumeIntegral<int>());
            e.grid.push_back(std::move(row));
        }
        return e;
    }
};

void RoundTripBuiltRecord(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Builder builder{in};
    // Must be complete before builder.writable is read below, as any float or text in the record
    // can clear it.
    const Entry record = builder.MakeEntry();
    std::string written;
    try {
        written = ToJson(record);
    } catch (const Error& e) {
        // The flag is checked both ways: a refusal is right only when it is false, and a
        // successful write only when it is true.
        if (builder.writable) Fail(std::string("a writable record was refused: ") + e.what());
        return;
    }
    if (!builder.writable) Fail("a record JSON cannot carry was written: " + written);
    Entry back;
    try {
        FromJson(written, back);
    } catch (const Error& e) {
        Fail(std::string("what the writer wrote is refused: ") + e.what() + ": " + written);
    }
    ExpectSame(record, back, written, "written, read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both checks get the same bytes from the start, so one corpus serves the reader and the
    // builder.
    ReadArbitraryText(std::string_view(reinterpret_cast<const char*>(data), size));
    RoundTripBuiltRecord(data, size);
    return 0;
}
